// Fixed-seed fuzz of the Konami core (tests/common/fuzz_6809_family.h): random
// memory and fetch windows, random contexts, entry-point calls with bad values
// between slices and from inside host functions and the line output.
#include "common/fuzz_6809_family.h"
#include "konami_core.h"

namespace konamitest {
namespace {

class KonamiFuzz : public KonamiTest {};

TEST_F(KonamiFuzz, RandomImagesContextsAndCalls) { family6809::Fuzz<KonamiCore>::run(0x5000F022u, 300); }

}  // namespace
}  // namespace konamitest
