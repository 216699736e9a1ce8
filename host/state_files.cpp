// Compressed state files through zlib's deflate and inflate, whose memory
// comes from _malloc and goes back through _free, as on the handheld.
#include "state_files.h"

#ifdef HOST_HAS_ZLIB
#include <zlib.h>

#include "cpu/host_interface.h"

namespace host {

namespace {
// Packs a state's bytes into one zlib stream and unpacks them again. Both directions set the
// allocator hooks on a zeroed z_stream before the Init call, which already allocates through them.
// This hook multiplies in 64 bits, so a product too large for _malloc's int argument is refused
// instead of wrapping to a short block.
voidpf zalloc(voidpf, uInt items, uInt size) {
	const uint64_t bytes = static_cast<uint64_t>(items) * size;
	return bytes > 0x7FFFFFFF ? Z_NULL : _malloc(static_cast<int>(bytes));
}
void zfree(voidpf, voidpf block) {
	if (block) _free(block);
}
void use_platform_allocator(z_stream &s) {
	s.zalloc = zalloc;
	s.zfree = zfree;
	s.opaque = Z_NULL;
}
}  // namespace

std::vector<uint8_t> compress_state(const StateFile &file) {
	z_stream s = {};
	use_platform_allocator(s);
	std::vector<uint8_t> out;
	if (deflateInit(&s, Z_BEST_COMPRESSION) != Z_OK) return out;
	// deflateBound gives the worst-case size, so a single Z_FINISH call can complete the stream
	// without an output loop.
	out.resize(deflateBound(&s, static_cast<uLong>(file.bytes.size())));
	s.next_in = const_cast<Bytef *>(file.bytes.data());
	s.avail_in = static_cast<uInt>(file.bytes.size());
	s.next_out = out.data();
	s.avail_out = static_cast<uInt>(out.size());
	const int rc = deflate(&s, Z_FINISH);
	out.resize(rc == Z_STREAM_END ? s.total_out : 0);
	deflateEnd(&s);
	return out;
}

bool decompress_state(const std::vector<uint8_t> &stored, StateFile &file) {
	z_stream s = {};
	use_platform_allocator(s);
	if (inflateInit(&s) != Z_OK) return false;
	s.next_in = const_cast<Bytef *>(stored.data());
	s.avail_in = static_cast<uInt>(stored.size());
	file.bytes.clear();
	file.read_pos = 0;
	uint8_t chunk[4096];
	int rc;
	do {
		s.next_out = chunk;
		s.avail_out = sizeof chunk;
		rc = inflate(&s, Z_NO_FLUSH);
		// Truncated input ends here: with no bytes left inflate returns Z_BUF_ERROR and the result
		// is false, though file keeps what was unpacked so far.
		if (rc != Z_OK && rc != Z_STREAM_END) break;
		file.bytes.insert(file.bytes.end(), chunk, chunk + (sizeof chunk - s.avail_out));
	} while (rc != Z_STREAM_END);
	inflateEnd(&s);
	return rc == Z_STREAM_END;
}

}  // namespace host
#endif
