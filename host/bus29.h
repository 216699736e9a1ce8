// Bus family 29 of the stand-in host: the TMS34010's byte addresses (bit
// address >> 3), 0 to 2^29 - 1.
//
// Memory: 16 MB, little-endian, mirrored through the whole bus (byte address
// A is ram[A % 16 MB]), so a program at the top of the address space (where
// the vectors live) and data at the bottom share one image.  The I/O window,
// byte addresses 0x18000000 to 0x1800003F (bit addresses 0xC0000000 to
// 0xC00001FF), goes to io_read / io_write with the byte offset instead.
//
// The rules of the bus, one for each case the family leaves open:
// - Addresses at 2^29 and above (only a field's following word at the very
//   top can reach them) are outside the bus: reads give 0, writes are
//   dropped, and each is counted in bad_addresses and logged.
// - A word or dword access at an odd address takes the bytes from that
//   address upwards (no alignment), counted in odd_addresses and logged.
// - A dword is two word accesses, the low half at the address: hooks and the
//   I/O window see the two words, the log records the one dword call.
// - A byte access to the I/O window reads the register's word and takes its
//   byte; a byte write merges into the word read back and writes it.
//
// Fetch window: the region map has one byte per 1 KB of byte addresses (bit
// address >> 13).  In flat mode the region of a page is its 16 MB mirror
// (0 to 31), so the window (the memory, offset so that OP_ROM + A is
// ram[A % 16 MB]) is always valid for the region it was set for.  In
// multi-region mode set_region gives pages ids of their own, each with an
// image of its own mirrored the same way; a region must not span two
// mirrors.  64 KB of zeros follow each image, so sequential fetches running
// off a region's end read opcode 0 (an illegal opcode) instead of leaving
// the window.
#pragma once

#include <cstdint>
#include <vector>

#include "host.h"

namespace host {

class Bus29 {
public:
	static constexpr uint32_t kBusBytes = 1u << 29;
	static constexpr uint32_t kMemoryBytes = 1u << 24;
	static constexpr uint32_t kMemoryMask = kMemoryBytes - 1;
	static constexpr uint32_t kPad = 0x10000;
	static constexpr unsigned kPageShift = 10;  // byte address; bit address >> 13
	static constexpr uint32_t kPages = kBusBytes >> kPageShift;
	static constexpr uint32_t kIoBase = 0x18000000;  // byte address of bit address 0xC0000000
	static constexpr uint32_t kIoBytes = 0x40;
	// Top of the fast path: no access of up to four bytes below it reaches
	// the I/O window.
	static constexpr uint32_t kFastTop = kIoBase - 3;

	Bus29();

	std::vector<uint8_t> ram;  // kMemoryBytes + kPad

	// Memory zero, flat mode, no hooks, counters zero; the I/O functions stay.
	void clear();
	void make_current();
	void set_mode(FetchMode mode);  // Flat or MultiRegion
	FetchMode mode() const { return mode_; }
	// Region id of the pages holding byte addresses first..last.
	void set_region(uint32_t first_byte, uint32_t last_byte, uint8_t id);
	uint8_t region_of(uint32_t byte) const { return region_map_[(byte & (kBusBytes - 1)) >> kPageShift]; }
	std::vector<uint8_t> &region_image(uint8_t id);
	// What cpu_setOPbase29 does, with the bit address of the new PC.
	void retarget(uint32_t bit_pc);

	// Data memory by byte address (mirrored), bypassing hooks and log.
	uint8_t byte_at(uint32_t a) const { return ram[a & kMemoryMask]; }
	uint16_t word_at(uint32_t a) const { return static_cast<uint16_t>(byte_at(a) | byte_at(a + 1) << 8); }
	uint32_t dword_at(uint32_t a) const { return word_at(a) | static_cast<uint32_t>(word_at(a + 2)) << 16; }
	void set_byte(uint32_t a, uint8_t v) { ram[a & kMemoryMask] = v; }
	void set_word(uint32_t a, uint16_t v) {
		set_byte(a, static_cast<uint8_t>(v));
		set_byte(a + 1, static_cast<uint8_t>(v >> 8));
	}
	void set_dword(uint32_t a, uint32_t v) {
		set_word(a, static_cast<uint16_t>(v));
		set_word(a + 2, static_cast<uint16_t>(v >> 16));
	}
	// 16-bit words from a byte address, into memory (and, in multi-region
	// mode, every region image).
	void load_words(uint32_t a, const std::vector<uint16_t> &words);
	void load(uint32_t a, const std::vector<uint8_t> &bytes);

	// Hooks: a read hook replaces a word read (one call per word), write
	// hooks run after the word or byte is stored.
	Hook<int(uint32_t addr)> on_read;
	Hook<void(uint32_t addr, uint32_t data)> on_write;
	Hook<void(uint32_t bit_pc)> on_setopbase;

	// The GSP's I/O registers (tms34010_io_register_r/_w), by byte offset.
	int (*io_read)(int offset) = nullptr;
	void (*io_write)(int offset, int data) = nullptr;

	uint64_t bad_addresses = 0;
	// The largest byte address a bus call itself was given (the halves a
	// dword at the top splits into do not count), while something watches.
	uint32_t highest_call = 0;
	uint64_t odd_addresses = 0;

	// True while an access must take the slow path (hooks or log).
	bool watched() const { return watched_; }
	void update_watched();
	// Addresses below this may take the fast path: all memory below the I/O
	// window while nothing watches the bus, none while something does.
	uint32_t fast_limit() const { return fast_limit_; }

	// The bus functions' slow paths.
	uint32_t read(uint32_t a, unsigned bytes);
	void write(uint32_t a, uint32_t data, unsigned bytes);

private:
	bool watched_ = false;
	uint32_t fast_limit_ = kFastTop;
	FetchMode mode_ = FetchMode::Flat;
	std::vector<uint8_t> region_map_;
	std::vector<std::vector<uint8_t>> images_;
	uint32_t read_byte(uint32_t a);
	void write_byte(uint32_t a, uint32_t v);
	uint32_t read_word(uint32_t a);
	void write_word(uint32_t a, uint32_t v);
	void default_regions();
};

Bus29 &bus29();
extern Bus29 g_bus29;

}  // namespace host
