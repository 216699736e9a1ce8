// State files as the stand-in host keeps them: the bytes a core wrote into a
// StateFile, deflated with zlib (its allocation through the platform
// allocator), and inflated again into a StateFile to load from.  Built where
// zlib is (HOST_HAS_ZLIB): natively, and in the cross build once scripts/test
// has unpacked Debian's MIPS zlib.
#pragma once

#include <cstdint>
#include <vector>

#include "tms_services.h"

namespace host {

#ifdef HOST_HAS_ZLIB
// The compressed form of what `file` holds.
std::vector<uint8_t> compress_state(const StateFile &file);
// A file to read from, or false when `stored` is not a compressed state.
bool decompress_state(const std::vector<uint8_t> &stored, StateFile &file);
#endif

}  // namespace host
