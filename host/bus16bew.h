// Bus family 16bew (cpu_readmem16bew*, cpu_writemem16bew*,
// cpu_setOPbase16bew): the Z8002's 64 KB as 32768 big-endian words held in
// host order, so the byte at A is ram[A ^ 1] and a word at an even address
// is one native load; a region map of 16-byte fetch pages.
#pragma once

#include "host.h"

namespace host {

Space &bus16bew();
extern Space g_bus16bew;

}  // namespace host
