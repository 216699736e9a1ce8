// Bus family 20 of the stand-in host: the V-series' byte bus.
#pragma once

#include <cstdint>

#include "host.h"

namespace host {

// Linear addresses are segment * 16 + offset without a wrap to 20 bits, so
// the processor reaches 0xFFFF0 + 0xFFFF = 0x10FFEF, and 0x10FFF0 with the
// upper byte of a word there.  The space holds exactly those addresses: 1 MB
// plus the 64 KB less 15 bytes above it; anything higher counts as a bad
// address.  The region map has one entry per 256-byte fetch page, 0x1100 of
// them, so the page of any reachable PC has one.
constexpr uint32_t kBus20Top = 0x10FFF0;
Space &bus20();
extern Space g_bus20;

// A chip with 20 address lines: when set, the read and write functions fold
// every address to 20 bits, and writes below 64 KB are mirrored above 1 MB
// so the fetch window (flat mode) sees what the processor fetches there.
// The mode takes the read hook (a plain read of memory) for itself, so every
// access goes the slow way; a host may replace the hook.  Cleared by reset().
void bus20_set_wrap(bool on);
bool bus20_wrap();
// After loading memory in wrap mode: copy the low 64 KB to the mirror.
void bus20_mirror_low();

}  // namespace host
