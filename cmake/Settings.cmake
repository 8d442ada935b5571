# How every binary of the project is compiled and linked, in every build tree: the shipped
# program's (program/), that of the programs built as it is (test-programs/) and the tests' (the
# top level).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Every binary is Unicode, statically linked (no DLL beyond Windows' own) and warning-free.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# The oldest Windows that the program runs on, 2000: the headers then refuse any newer API.
set(RTFVIEW_WINDOWS_VERSION 0x0500)
add_compile_definitions(_WIN32_WINNT=${RTFVIEW_WINDOWS_VERSION} WINVER=${RTFVIEW_WINDOWS_VERSION})
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
                    $<$<COMPILE_LANGUAGE:CXX>:-Werror>
                    # Designated initializers leave the members they do not name at their defaults.
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
add_link_options(-static)
# Header: operating-system and subsystem version 5.0; twice the address space for large documents.
set(RTFVIEW_HEADER_OPTIONS
    -municode  # the GUI programs enter at wWinMain
    -Wl,--major-os-version,5,--minor-os-version,0
    -Wl,--major-subsystem-version,5,--minor-subsystem-version,0
    -Wl,--large-address-aware)
# windres reads our .rc files as UTF-8.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
