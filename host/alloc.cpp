/*
 * Serves the C allocation calls from the host heap and keeps statistics on them. A block is listed
 * as live until freed, then its address is remembered so a second free can be told from a foreign
 * one. Both free calls share that path and differ only in the counter raised.
 */
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "cpu/host_interface.h"
#include "host.h"

namespace host {

namespace {
AllocStats g_stats;
int g_fail_after = -1;
std::unordered_map<void *, int> g_live;
std::unordered_set<void *> g_released;

void release(void *block, int &counter) {
	if (!block) {
		++g_stats.null_frees;
		return;
	}
	auto it = g_live.find(block);
	if (it == g_live.end()) {
		if (g_released.count(block))
			++g_stats.double_frees;
		else
			++g_stats.foreign_frees;
		return;  // never hand a block we do not own to free()
	}
	g_live.erase(it);
	g_released.insert(block);
	--g_stats.live_blocks;
	++counter;
	std::free(block);
}
}  // namespace

AllocStats &alloc_stats() { return g_stats; }

// With n = 2, two allocations succeed and the count rests at 0, failing later ones until it is set
// again or a reset restores -1, no limit.
void alloc_fail_after(int n) { g_fail_after = n; }

void alloc_reset() {
	for (auto &kv : g_live) std::free(kv.first);
	g_live.clear();
	g_released.clear();
	g_stats = AllocStats{};
	g_fail_after = -1;
}

}  // namespace host

extern "C" {

void *_malloc(int size) {
	using namespace host;
	g_stats.sizes.push_back(size);
	if (g_fail_after == 0 || size < 0) {
		++g_stats.failed_allocations;
		return nullptr;
	}
	if (g_fail_after > 0) --g_fail_after;
	// Size 0 still asks for one byte, so null means failure.
	void *block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
	if (!block) {
		++g_stats.failed_allocations;
		return nullptr;
	}
	g_live[block] = size;
	// The heap can reuse a freed address; this keeps live and released disjoint.
	g_released.erase(block);
	++g_stats.live_blocks;
	++g_stats.allocations;
	return block;
}

void _free(void *block) { host::release(block, host::g_stats.frees_free); }
void zeroru_free(void *block) { host::release(block, host::g_stats.frees_zeroru); }

}
