// The 6809 under the hostile host (tests/common/hostile_6809_family.h):
// every slice comes back, no line setter enters an interrupt inside an
// instruction or inside another entry, no request outlives its slice and
// record, and no host call leaves the bus.
#include "common/hostile_6809_family.h"
#include "m6809_core.h"

namespace m6809test {
namespace {

class Hostile : public M6809Fixture {};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Family6809Campaign<M6809Core>::run(hostile::scaled(800), 100);
}

}  // namespace
}  // namespace m6809test
