// Fixed-seed fuzz of the 6809 core (tests/common/fuzz_6809_family.h): random
// memory and fetch windows, random contexts, entry-point calls with bad values
// between slices and from inside host functions.
#include "common/fuzz_6809_family.h"
#include "m6809_core.h"

namespace m6809test {
namespace {

class M6809Fuzz : public M6809Fixture {};

TEST_F(M6809Fuzz, RandomImagesContextsAndCalls) { family6809::Fuzz<M6809Core>::run(0x6809F022u, 150); }

}  // namespace
}  // namespace m6809test
