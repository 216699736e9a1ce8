# The Konami module: only the bus-16 interface and the standard library.
set(konamicpu_names ${bus16_names} ${std_names})
check_module(konamicpu ${CMAKE_CURRENT_SOURCE_DIR}/c_host_konami.c)

check_defined(konamicpu src/cpu/konami/konami.h)
