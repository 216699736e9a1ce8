# Sourced by the scripts: installs the Debian packages a build needs when
# they are missing (as root), or says which ones to install.
ensure_packages() {
	local missing=() p
	for p in "$@"; do
		dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
	done
	((${#missing[@]} == 0)) && return 0
	if [ "$(id -u)" = 0 ]; then
		echo "installing: ${missing[*]}" >&2
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
	else
		echo "missing packages: ${missing[*]} (install them, or run this as root)" >&2
		return 1
	fi
}
NATIVE_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev nasm zlib1g-dev)
CROSS_PACKAGES=(googletest g++-mipsel-linux-gnu qemu-user gcc-m68k-linux-gnu)

# The cross build links Debian's zlib for MIPS.  Installing it as a foreign
# architecture would pull in a second libc beside the cross toolchain's, so
# its two packages are downloaded and unpacked under build/deps instead.
MIPS_ZLIB_DIR="${MIPS_ZLIB_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/deps/mipsel}"
ensure_mips_zlib() {
	[ -f "$MIPS_ZLIB_DIR/usr/lib/mipsel-linux-gnu/libz.a" ] && return 0
	if [ "$(id -u)" != 0 ]; then
		echo "the MIPS build's zlib is missing: run this as root once to fetch it" >&2
		return 1
	fi
	local tmp added=0
	tmp="$(mktemp -d)"
	chmod 755 "$tmp"  # apt downloads as its own user
	if ! dpkg --print-foreign-architectures | grep -qx mipsel; then
		dpkg --add-architecture mipsel
		added=1
	fi
	echo "fetching Debian's zlib for MIPS" >&2
	local ok=0
	apt-get update -qq && (cd "$tmp" && apt-get download -qq zlib1g:mipsel zlib1g-dev:mipsel) && ok=1
	if ((added)); then
		dpkg --remove-architecture mipsel
		apt-get update -qq || true
	fi
	if ((ok)); then
		mkdir -p "$MIPS_ZLIB_DIR"
		local deb
		for deb in "$tmp"/*.deb; do dpkg -x "$deb" "$MIPS_ZLIB_DIR"; done
	fi
	rm -rf "$tmp"
	((ok))
}
