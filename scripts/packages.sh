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
