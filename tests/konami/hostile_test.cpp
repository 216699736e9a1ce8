// The Konami core under the hostile host (tests/common/hostile_6809_family.h),
// its line output among the host functions that call entry points back:
// every slice comes back, no line setter enters an interrupt inside an
// instruction or inside another entry, no request outlives its slice and
// record, and no host call leaves the bus.
#include "common/hostile_6809_family.h"
#include "konami_core.h"

namespace konamitest {
namespace {

class Hostile : public KonamiTest {};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Family6809Campaign<KonamiCore>::run(hostile::scaled(800), 100);
}

}  // namespace
}  // namespace konamitest
