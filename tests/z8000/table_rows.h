// The execution table written down a second time, in the notation the rows
// are documented in ("0o[1-F]x", "51[1-F][1-F]", "1111-11FF"): pattern,
// words and cycles of each row, family by family.  The tests expand it on
// their own and hold the core's table against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace z8ktest {

struct PartRow {
	std::string pattern;
	int words;
	int cycles;
};

struct Range {
	int first, last, step;
	bool operator<(const Range &o) const { return std::tie(first, last, step) < std::tie(o.first, o.last, o.step); }
};

struct Opcodes {
	std::vector<uint16_t> opcodes;
	std::vector<Range> ranges;  // the rows of step 1 or 16 the pattern needs
	int rows() const { return static_cast<int>(ranges.size()); }
};

// A pattern is four digits (hex, x for any, [a-b] for a range) or a range
// "AAAA-BBBB".  A fixed last digit is a step-16 row over nibble 2; otherwise
// each value of the digits before the last varying one starts a row.
inline Opcodes expand(const std::string &p) {
	Opcodes out;
	const size_t dash = p.find('-');
	if (dash != std::string::npos && p.find('[') == std::string::npos) {
		const unsigned a = std::stoul(p.substr(0, dash), nullptr, 16), b = std::stoul(p.substr(dash + 1), nullptr, 16);
		for (unsigned op = a; op <= b; ++op) out.opcodes.push_back(static_cast<uint16_t>(op));
		out.ranges.push_back({static_cast<int>(a), static_cast<int>(b), 1});
		return out;
	}
	unsigned lo[4], hi[4];
	bool any[4];
	size_t i = 0;
	for (int d = 0; d < 4; ++d) {
		if (p[i] == '[') {
			lo[d] = std::stoul(p.substr(i + 1, 1), nullptr, 16);
			hi[d] = std::stoul(p.substr(i + 3, 1), nullptr, 16);
			any[d] = false;
			i += 5;
		} else if (p[i] == 'x') {
			lo[d] = 0;
			hi[d] = 15;
			any[d] = true;
			++i;
		} else {
			lo[d] = hi[d] = std::stoul(p.substr(i, 1), nullptr, 16);
			any[d] = false;
			++i;
		}
	}
	for (unsigned a = lo[0]; a <= hi[0]; ++a)
		for (unsigned b = lo[1]; b <= hi[1]; ++b)
			for (unsigned c = lo[2]; c <= hi[2]; ++c)
				for (unsigned d = lo[3]; d <= hi[3]; ++d) out.opcodes.push_back(static_cast<uint16_t>(a << 12 | b << 8 | c << 4 | d));
	if (lo[3] == hi[3]) {
		for (unsigned a = lo[0]; a <= hi[0]; ++a)
			for (unsigned b = lo[1]; b <= hi[1]; ++b) {
				const int base = static_cast<int>(a << 12 | b << 8 | lo[3]);
				out.ranges.push_back({base | static_cast<int>(lo[2] << 4), base | static_cast<int>(hi[2] << 4), 16});
			}
	} else {
		int k = 3;
		while (k > 0 && any[k]) --k;
		// each value of the digits before k starts a contiguous row
		std::vector<int> prefixes = {0};
		for (int d = 0; d < k; ++d) {
			std::vector<int> next;
			for (int p : prefixes)
				for (unsigned v = lo[d]; v <= hi[d]; ++v) next.push_back(p | static_cast<int>(v << (12 - 4 * d)));
			prefixes = next;
		}
		const int tail = (1 << (12 - 4 * k)) - 1;
		for (int p : prefixes)
			out.ranges.push_back({p | static_cast<int>(lo[k] << (12 - 4 * k)), p | static_cast<int>(hi[k] << (12 - 4 * k)) | tail, 1});
	}
	return out;
}

inline std::string hexdigit(int o) { return std::string(1, "0123456789ABCDEF"[o]); }

inline std::vector<PartRow> part_rows() {
	std::vector<PartRow> r;
	auto add = [&](const std::string &p, int w, int c) { r.push_back({p, w, c}); };
	// arithmetic and logic
	for (int o = 0; o < 12; ++o) {
		const std::string d = hexdigit(o);
		add("0" + d + "0x", 2, 7);
		add("0" + d + "[1-F]x", 1, 7);
		add("4" + d + "0x", 2, 9);
		add("4" + d + "[1-F]x", 2, 10);
		add("8" + d + "xx", 1, 4);
	}
	// long arithmetic and loads: cpl, subl, ldl, addl
	const int longc[4][5] = {{14, 14, 15, 16, 8}, {14, 14, 15, 16, 8}, {11, 11, 12, 13, 5}, {14, 14, 15, 16, 8}};
	for (int i = 0; i < 4; ++i) {
		const std::string d = hexdigit(2 * i);
		add("1" + d + "0x", 3, longc[i][0]);
		add("1" + d + "[1-F]x", 1, longc[i][1]);
		add("5" + d + "0x", 2, longc[i][2]);
		add("5" + d + "[1-F]x", 2, longc[i][3]);
		add("9" + d + "xx", 1, longc[i][4]);
	}
	// multl (with the immediate form of three words), mult, divl, div
	const int mulc[4][5] = {{282, 282, 283, 284, 282}, {70, 70, 71, 72, 70}, {744, 744, 745, 746, 744}, {107, 107, 108, 109, 107}};
	const int immw[4] = {3, 2, 3, 2};
	for (int i = 0; i < 4; ++i) {
		const std::string d = hexdigit(8 + i);
		add("1" + d + "0x", immw[i], mulc[i][0]);
		add("1" + d + "[1-F]x", 1, mulc[i][1]);
		add("5" + d + "0x", 2, mulc[i][2]);
		add("5" + d + "[1-F]x", 2, mulc[i][3]);
		add("9" + d + "xx", 1, mulc[i][4]);
	}
	// single-operand byte and word operations: o, IR, DA, X, register (0 = none)
	struct Un { int o; int ir_w, ir_c, da_w, da_c, x_w, x_c, r_c; };
	const Un ub[] = {{0, 1, 12, 2, 15, 2, 16, 7}, {1, 2, 11, 3, 14, 3, 15, 0}, {2, 1, 12, 2, 15, 2, 16, 7}, {4, 1, 8, 2, 11, 2, 12, 7},
	                 {5, 2, 7, 3, 14, 3, 15, 0}, {6, 1, 11, 2, 14, 2, 15, 7}, {8, 1, 8, 2, 11, 2, 12, 7}};
	const Un uw[] = {{0, 1, 12, 2, 15, 2, 16, 7}, {1, 2, 11, 3, 14, 3, 15, 0}, {2, 1, 12, 2, 15, 2, 16, 7}, {4, 1, 8, 2, 11, 2, 12, 7},
	                 {5, 2, 11, 3, 14, 3, 15, 0}, {6, 1, 11, 2, 14, 2, 15, 7}, {8, 1, 8, 2, 11, 2, 12, 7}};
	for (const char *page : {"C", "D"}) {
		for (const Un &u : std::string(page) == "C" ? std::vector<Un>(std::begin(ub), std::end(ub)) : std::vector<Un>(std::begin(uw), std::end(uw))) {
			const std::string o = hexdigit(u.o);
			add(std::string("0") + page + "[1-F]" + o, u.ir_w, u.ir_c);
			add(std::string("4") + page + "0" + o, u.da_w, u.da_c);
			add(std::string("4") + page + "[1-F]" + o, u.x_w, u.x_c);
			if (u.r_c) add(std::string("8") + page + "x" + o, 1, u.r_c);
		}
	}
	add("0D[1-F]9", 2, 12);  // push immediate
	add("8Dx1", 1, 7);       // setflg
	add("8Dx3", 1, 7);       // resflg
	add("8Dx5", 1, 7);       // comflg
	// loads, bits, inc/dec, exchanges, stores: 2o0x, 2o[1-F]x, 6o0x, 6o[1-F]x, Aoxx (0 = none)
	const int lbc[16][5] = {{0, 7, 9, 10, 3},     {7, 7, 9, 10, 3},     {10, 11, 13, 14, 4}, {10, 11, 13, 14, 4},
	                        {10, 11, 13, 14, 4},  {10, 11, 13, 14, 4},  {10, 8, 10, 11, 4},  {10, 8, 10, 11, 4},
	                        {0, 11, 13, 14, 4},   {0, 11, 13, 14, 4},   {0, 11, 13, 14, 4},  {0, 11, 13, 14, 4},
	                        {0, 12, 15, 16, 6},   {0, 12, 15, 16, 6},   {0, 8, 11, 11, 0},   {0, 8, 11, 12, 0}};
	for (int o = 0; o < 16; ++o) {
		const std::string d = hexdigit(o);
		if (lbc[o][0]) add("2" + d + "0x", 2, lbc[o][0]);
		add("2" + d + "[1-F]x", 1, lbc[o][1]);
		add("6" + d + "0x", 2, lbc[o][2]);
		add("6" + d + "[1-F]x", 2, lbc[o][3]);
		if (lbc[o][4]) add("A" + d + "xx", 1, lbc[o][4]);
	}
	const PartRow listed[] = {
		// relative, based, based indexed, LDA, long stores, TESTL, LDM, LDB #, LDK
		{"300x", 2, 14}, {"30[1-F]x", 2, 14}, {"310x", 2, 14}, {"31[1-F]x", 2, 14}, {"320x", 2, 14}, {"32[1-F]x", 2, 14},
		{"330x", 2, 14}, {"33[1-F]x", 2, 14}, {"340x", 2, 15}, {"34[1-F]x", 2, 15}, {"350x", 2, 17}, {"35[1-F]x", 2, 17},
		{"370x", 2, 17}, {"37[1-F]x", 2, 17}, {"70[1-F]x", 2, 14}, {"71[1-F]x", 2, 14}, {"72[1-F]x", 2, 14},
		{"73[1-F]x", 2, 14}, {"74[1-F]x", 2, 15}, {"75[1-F]x", 2, 17}, {"760x", 2, 12}, {"76[1-F]x", 2, 13},
		{"77[1-F]x", 2, 17}, {"4E[1-E]1", 2, 12}, {"1D[1-F]x", 1, 11}, {"5D0x", 2, 15}, {"5D[1-F]x", 2, 14},
		{"1C[1-F]8", 1, 13}, {"5C08", 2, 16}, {"5C[1-F]8", 2, 17}, {"9Cx8", 1, 13}, {"1C[1-F]1", 2, 11}, {"1C[1-F]9", 2, 11},
		{"5C01", 3, 14}, {"5C09", 3, 14}, {"5C[1-F]1", 3, 15}, {"5C[1-F]9", 3, 15}, {"Cxxx", 1, 5}, {"BDxx", 1, 5},
		// stack
		{"1111-11FF", 1, 20}, {"1311-13FF", 1, 13}, {"1511-15FF", 1, 19}, {"1711-17FF", 1, 12}, {"51[1-F]0", 2, 21},
		{"51[1-F][1-F]", 2, 21}, {"53[1-F]0", 2, 14}, {"53[1-F][1-F]", 2, 14}, {"55[1-F]0", 2, 23}, {"55[1-F][1-F]", 2, 23},
		{"57[1-F]0", 2, 16}, {"57[1-F][1-F]", 2, 16}, {"91[1-F]x", 1, 12}, {"93[1-F]x", 1, 9}, {"95[1-F]x", 1, 12},
		{"97[1-F]x", 1, 8},
		// jumps, calls, returns, branches
		{"1E[1-F]x", 1, 10}, {"5E0x", 2, 7}, {"5E[1-F]x", 2, 8}, {"1F[1-F]0", 1, 10}, {"5F00", 2, 12}, {"5F[1-F]0", 2, 13},
		{"9E0x", 1, 10}, {"Dxxx", 1, 10}, {"Exxx", 1, 6}, {"Fx[0-7]x", 1, 11}, {"Fx[8-F]x", 1, 11},
		// CPU control, extension and reserved
		{"3600", 1, 2}, {"3601-36FF", 1, 10}, {"39[1-F]0", 1, 12}, {"7900", 2, 16}, {"79[1-F]0", 2, 17}, {"7A00", 1, 8},
		{"7B00", 1, 13}, {"7B08", 1, 5}, {"7B09", 1, 5}, {"7B0A", 1, 7}, {"7BxD", 1, 12}, {"7C0[0-3]", 1, 7},
		{"7C0[4-7]", 1, 7}, {"7Fxx", 1, 33}, {"8D07", 1, 7}, {"0Exx", 1, 10}, {"0Fxx", 1, 10}, {"8Exx", 1, 10},
		{"8Fxx", 1, 10}, {"38xx", 1, 10}, {"78xx", 1, 10}, {"7Exx", 1, 10}, {"9Dxx", 1, 10}, {"9Fxx", 1, 10},
		{"B9x0", 1, 10}, {"BFxx", 1, 10},
		// I/O by register
		{"3Cxx", 1, 10}, {"3Dxx", 1, 10}, {"3Exx", 1, 12}, {"3Fxx", 1, 12},
		// decimal adjust, sign extension, adc/sbc, digit rotates, tcc
		{"B0x0", 1, 5}, {"B1x0", 1, 11}, {"B1x7", 1, 11}, {"B1xA", 1, 11}, {"B4xx", 1, 5}, {"B5xx", 1, 5}, {"B6xx", 1, 5},
		{"B7xx", 1, 5}, {"BCxx", 1, 9}, {"BExx", 1, 9}, {"AExx", 1, 5}, {"AFxx", 1, 5},
	};
	for (const PartRow &p : listed) r.push_back(p);
	for (int code = 0; code < 16; ++code) add("7Dx" + hexdigit(code), 1, 7);
	// I/O instructions of 3A and 3B: block forms 21 cycles, direct port forms 10/12
	for (int o = 0; o < 16; ++o) {
		const bool direct = o >= 4 && o <= 7;
		add("3Ax" + hexdigit(o), 2, direct ? (o < 6 ? 10 : 12) : 21);
		add("3Bx" + hexdigit(o), 2, direct ? 12 : 21);
	}
	// only 12 of the 16 low digits are defined on these pages: drop C-F
	r.erase(std::remove_if(r.begin(), r.end(),
	                       [](const PartRow &p) {
		                       return (p.pattern.rfind("3Ax", 0) == 0 || p.pattern.rfind("3Bx", 0) == 0) && p.pattern[3] >= 'C';
	                       }),
	        r.end());
	// translate, block transfer and compare
	for (const char *o : {"0", "2", "4", "6", "8", "A", "C", "E"}) add(std::string("B8[1-F]") + o, 2, 25);
	for (const char *page : {"BA", "BB"})
		for (const char *o : {"0", "1", "2", "4", "6", "8", "9", "A", "C", "E"}) add(std::string(page) + "[1-F]" + o, 2, 11);
	// rotates (the word rotates by 2 too), shifts
	const int rotb[8] = {6, 6, 6, 6, 9, 9, 9, 9};
	for (int i = 0; i < 8; ++i) add("B2x" + hexdigit(2 * i), 1, rotb[i]);
	const int rotw[8] = {6, 6, 6, 6, 6, 9, 6, 9};
	for (int i = 0; i < 8; ++i) add("B3x" + hexdigit(2 * i), 1, rotw[i]);
	for (const char *o : {"1", "9"}) add(std::string("B2x") + o, 2, 13);
	for (const char *o : {"3", "B"}) add(std::string("B2x") + o, 2, 15);
	for (const char *o : {"1", "5", "9", "D"}) add(std::string("B3x") + o, 2, 13);
	for (const char *o : {"3", "7", "B", "F"}) add(std::string("B3x") + o, 2, 15);
	return r;
}

}  // namespace z8ktest
