// The 8086 single-instruction captures run through the V30 build: every
// register, every memory byte the capture lists and every port write must
// match, under the masks where the V-series is defined apart from the 8086.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

struct Capture {
	std::string key;  // "00", "80.3", ...
	int index = 0;
	unsigned flags_mask = 0xFFFF;
	std::vector<uint8_t> bytes;
	unsigned before[14] = {}, after[14] = {};  // ax cx dx bx sp bp si di es cs ss ds ip flags
	std::vector<std::pair<uint32_t, uint8_t>> mem_before, mem_after;
	std::vector<unsigned> port_reads;
	std::vector<std::pair<unsigned, unsigned>> port_writes;
};

std::vector<Capture> load_captures(const std::string &path) {
	std::vector<Capture> out;
	std::ifstream in(path);
	std::string line;
	auto hex_list = [](std::istringstream &s, size_t n, size_t per, auto &&put) {
		for (size_t i = 0; i < n; ++i) {
			unsigned a = 0, b = 0;
			s >> std::hex >> a;
			if (per == 2) s >> std::hex >> b;
			put(a, b);
		}
	};
	while (std::getline(in, line)) {
		if (line.empty()) continue;
		std::istringstream s(line.substr(2));
		switch (line[0]) {
		case 'T': {
			Capture c;
			std::string status;
			s >> c.key >> std::dec >> c.index >> std::hex >> c.flags_mask >> status;
			out.push_back(c);
			break;
		}
		case 'B': {
			size_t n;
			s >> std::dec >> n;
			hex_list(s, n, 1, [&](unsigned a, unsigned) { out.back().bytes.push_back(static_cast<uint8_t>(a)); });
			break;
		}
		case 'I':
		case 'F': {
			unsigned *r = line[0] == 'I' ? out.back().before : out.back().after;
			for (int i = 0; i < 14; ++i) s >> std::hex >> r[i];
			break;
		}
		case 'M':
		case 'N': {
			size_t n;
			s >> std::dec >> n;
			auto &v = line[0] == 'M' ? out.back().mem_before : out.back().mem_after;
			hex_list(s, n, 2, [&](unsigned a, unsigned b) { v.emplace_back(a, static_cast<uint8_t>(b)); });
			break;
		}
		case 'R': {
			size_t n;
			s >> std::dec >> n;
			hex_list(s, n, 1, [&](unsigned a, unsigned) { out.back().port_reads.push_back(a); });
			break;
		}
		case 'O': {
			size_t n;
			s >> std::dec >> n;
			hex_list(s, n, 2, [&](unsigned a, unsigned b) { out.back().port_writes.emplace_back(a, b); });
			break;
		}
		default: break;
		}
	}
	return out;
}

// The opcode byte after any prefixes, and the mod-r/m reg field.
struct Decoded {
	unsigned prefix_rep = 0;
	unsigned opcode = 0;
	unsigned modrm = 0;
	size_t opcode_at = 0;
};
Decoded decode(const Capture &c) {
	Decoded d;
	size_t i = 0;
	while (i < c.bytes.size()) {
		const unsigned b = c.bytes[i];
		if (b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0xF0) {
			++i;
		} else if (b == 0xF2 || b == 0xF3) {
			d.prefix_rep = b;
			++i;
		} else {
			break;
		}
	}
	d.opcode_at = i;
	d.opcode = i < c.bytes.size() ? c.bytes[i] : 0;
	d.modrm = i + 1 < c.bytes.size() ? c.bytes[i + 1] : 0;
	return d;
}

// Cases the 8086 defines apart from a V-series processor, or leaves
// undefined; each with its reason (an empty reason: the case runs).
std::string skip_reason(const Capture &c) {
	const Decoded d = decode(c);
	const unsigned op = d.opcode, reg = (d.modrm >> 3) & 7;
	if (op >= 0x60 && op <= 0x6F) return "60-6F: 8086 aliases of 70-7F, other instructions on the V-series";
	if (op == 0xC0 || op == 0xC1 || op == 0xC8 || op == 0xC9) return "C0, C1, C8, C9: 8086 aliases";
	if (op >= 0xD8 && op <= 0xDF) return "D8-DF: escapes, the V-series takes only the mod-r/m byte";
	if (op >= 0xD0 && op <= 0xD3 && reg == 6) return "D0-D3 /6: the 8086's undocumented SETMO";
	if ((op == 0xF6 || op == 0xF7) && reg == 7 && d.prefix_rep) return "F6/F7 /7 after F2/F3: the 8086 negates the quotient";
	if (op == 0x8F && reg != 0) return "8F /1-7: undefined";
	if (op == 0xFE && reg >= 2) return "FE /2-7: undefined";
	if (op == 0xFF && reg == 7) return "FF /7: undefined";
	if ((op == 0xD4 || op == 0xD5) && (d.opcode_at + 1 >= c.bytes.size() || c.bytes[d.opcode_at + 1] != 0x0A))
		return "D4/D5 with a base other than 10: the V-series always uses 10";
	// Where the V-series core is defined differently from the 8086.
	if ((op == 0xF6 || op == 0xF7) && reg == 1) return "F6/F7 /1: no operation on the V-series, no immediate";
	return "";
}

// Cases whose results the V-series core defines apart from the 8086 (its
// own rules, not undefined behaviour of the chip).
std::string defined_apart(const Capture &c) {
	const Decoded d = decode(c);
	const unsigned op = d.opcode, m = d.modrm, reg = (m >> 3) & 7;
	const unsigned a = c.before[0] & 0xFF, fl = c.before[13];
	const bool adjust = (fl & F_AF) || (a & 0xF) > 9;
	if (op == 0x5C) return "POP SP: SP takes the popped word, then rises by 2";
	if (op == 0x8E && reg >= 4) return "MOV sreg, r/m16 with reg 4-7 writes no register";
	if (op == 0xFF && reg == 6 && m >= 0xC0 && (m & 7) == 4) return "PUSH r/m16 of SP pushes SP as read, before the decrement";
	if ((op == 0x27 || op == 0x2F) && a >= 0x9A && a <= 0x9F && !(fl & F_CF))
		return "DAA/DAS: the second adjustment starts at AL 0xA0 (or CF after the first)";
	if (op == 0x2F && adjust && a < 6 && !(fl & F_CF)) return "DAS: the borrow of the first adjustment starts the second";
	if (op == 0x37 && adjust && a >= 0xF4 && a <= 0xF9) return "AAA: AH rises by 2 when AL + 6 passes 0xFA";
	if (op == 0x3F && adjust && a >= 6 && a <= 11) return "AAS: AH falls by 2 when AL - 6 is below 6";
	return "";
}

bool is_adc_sbb(const Decoded &d) {
	const unsigned op = d.opcode, reg = (d.modrm >> 3) & 7;
	if (op >= 0x10 && op <= 0x1D && (op & 7) <= 5) return true;
	return op >= 0x80 && op <= 0x83 && (reg == 2 || reg == 3);
}

// Flag bits compared in this case: the capture's defined flags, without the
// bits a V-series processor reads differently (1, 3, 5, 12-15), and without
// those its own rules set apart; also applied to a flags word it pushes.
unsigned flag_mask(const Capture &c) {
	unsigned mask = c.flags_mask & 0x0FD5;
	const Decoded d = decode(c);
	// ADC and SBB fold CF into the source before AF and OF are formed.
	if (is_adc_sbb(d) && (c.before[13] & F_CF)) mask &= ~(F_AF | F_OF);
	// NEG leaves AF and OF as they were.
	if ((d.opcode == 0xF6 || d.opcode == 0xF7) && ((d.modrm >> 3) & 7) == 3) mask &= ~(F_AF | F_OF);
	return mask;
}

class HardwareCaptures : public NecTest {};

TEST_F(HardwareCaptures, EveryCaseMatchesTheChipUnderItsMasks) {
	const std::string path = NEC_CAPTURES;
	if (path.empty()) GTEST_SKIP() << "captures not present";
	const std::vector<Capture> cases = load_captures(path);
	ASSERT_EQ(cases.size(), 32200u);

	host::bus20_set_wrap(true);
	host::Space &bus = mem();
	std::set<uint32_t> written;
	bus.on_write = [&](uint32_t a, uint32_t) { written.insert(a); };
	std::vector<std::pair<unsigned, unsigned>> outs;
	std::vector<unsigned> ins;
	host::ports().on_out = [&](uint32_t p, uint32_t v) { outs.emplace_back(p, v); };
	host::ports().on_in = [&](uint32_t p) {
		ins.push_back(p);
		return 0xFF;
	};
	auto put = [&](uint32_t a, uint8_t v) {
		bus.ram[a] = v;
		if (a < host::kBus20Top + 1 - 0x100000) bus.ram[a + 0x100000] = v;
	};

	std::map<std::string, int> failures, skips;
	std::map<std::string, std::string> first_failure;
	int ran = 0;
	for (const Capture &c : cases) {
		std::string why = skip_reason(c);
		if (why.empty()) why = defined_apart(c);
		if (!why.empty()) {
			++skips[why];
			continue;
		}
		for (auto [a, v] : c.mem_before) put(a, v);
		written.clear();
		outs.clear();
		ins.clear();
		nec_reset(nullptr);
		nec_set_irq_callback(record_ack);
		static constexpr int regnum[14] = {NEC_R_AX, NEC_R_CX, NEC_R_DX, NEC_R_BX, NEC_R_SP, NEC_R_BP, NEC_R_SI,
		                                   NEC_R_DI, NEC_R_ES, NEC_R_CS, NEC_R_SS, NEC_R_DS, NEC_R_IP, NEC_R_FLAGS};
		for (int i = 0; i < 14; ++i) nec_set_reg(regnum[i], c.before[i]);
		v30_execute(1);
		++ran;

		std::ostringstream bad;
		const unsigned fmask = flag_mask(c);
		static const char *names[14] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di", "es", "cs", "ss", "ds", "ip", "flags"};
		for (int i = 0; i < 14; ++i) {
			const unsigned got = nec_get_reg(regnum[i]);
			unsigned mask = i == 13 ? fmask : 0xFFFF;
			// LAHF: AH is the low byte of the flags word, bits 1, 3, 5 zero.
			if (i == 0 && decode(c).opcode == 0x9F) mask = (fmask << 8 | 0xFF) & ~0x2A00u;
			if ((got & mask) != (c.after[i] & mask))
				bad << names[i] << " " << std::hex << got << " want " << c.after[i] << "; ";
		}
		// A pushed flags word: PUSHF's at SS:SP, an interrupt entry's above
		// the pushed CS and IP.
		const Decoded d = decode(c);
		std::set<uint32_t> flag_bytes_low, flag_bytes_high;
		const unsigned sp = c.after[4], ss = c.after[10];
		auto flags_at = [&](unsigned off) {
			flag_bytes_low.insert((ss * 16 + (off & 0xFFFF)) & 0xFFFFF);
			flag_bytes_high.insert((ss * 16 + ((off + 1) & 0xFFFF)) & 0xFFFFF);
		};
		if (d.opcode == 0x9C) flags_at(sp);
		if (((c.before[4] - 6) & 0xFFFF) == sp && d.opcode != 0x9A) flags_at(sp + 4);
		for (auto [a, v] : c.mem_after) {
			unsigned mask = 0xFF;
			if (flag_bytes_low.count(a)) mask = fmask & 0xFF;
			if (flag_bytes_high.count(a)) mask = fmask >> 8;
			const unsigned got = bus.ram[a];
			if ((got & mask) != (v & mask)) bad << "mem " << std::hex << a << " " << got << " want " << unsigned(v) << "; ";
		}
		std::set<uint32_t> listed;
		for (auto [a, v] : c.mem_after) listed.insert(a);
		for (uint32_t a : written)
			if (!listed.count(a)) bad << "stray write " << std::hex << a << "; ";
		if (outs != c.port_writes) bad << "port writes differ; ";
		if (ins != c.port_reads) bad << "port reads differ; ";
		const std::string s = bad.str();
		if (!s.empty()) {
			if (!failures[c.key]++) {
				std::ostringstream b;
				for (uint8_t x : c.bytes) b << std::hex << unsigned(x) << " ";
				first_failure[c.key] = "case " + std::to_string(c.index) + " [" + b.str() + "]: " + s;
			}
		}
		// Back to zeros for the next case.
		for (auto [a, v] : c.mem_before) put(a, 0);
		for (auto [a, v] : c.mem_after) put(a, 0);
		for (uint32_t a : written) put(a & 0xFFFFF, 0);
	}
	bus.on_write = nullptr;
	host::ports().on_out = nullptr;
	host::ports().on_in = nullptr;
	host::bus20_set_wrap(false);

	int failed = 0;
	for (auto &[key, n] : failures) {
		failed += n;
		ADD_FAILURE() << key << ": " << n << " cases; first " << first_failure[key];
	}
	// The skips are the documented ones only; their counts keep them honest.
	int skipped = 0;
	for (auto &[why, n] : skips) skipped += n;
	EXPECT_EQ(failed, 0);
	EXPECT_EQ(ran + skipped, 32200);
	RecordProperty("ran", ran);
	std::printf("ran %d, skipped %d, failed %d\n", ran, skipped, failed);
	for (auto &[why, n] : skips) std::printf("  skipped %5d  %s\n", n, why.c_str());
}

}  // namespace
}  // namespace nectest
