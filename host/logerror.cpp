// The host log the cores write diagnostics to, kept so tests can read it.
#include <cstdarg>
#include <cstdio>

#include "host.h"
#include "cpu/host_interface.h"

namespace host {

std::vector<std::string> &log_messages() {
	static std::vector<std::string> messages;
	return messages;
}

namespace {
ResetHook clear_messages([] { log_messages().clear(); });
}

}  // namespace host

extern "C" void logerror(const char *format, ...) {
	char text[512];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof text, format ? format : "", args);
	va_end(args);
	host::log_messages().emplace_back(text);
}
