# The platform's portable layers: plain C++ that builds for Windows and, for the host tools, for
# this machine too. Both builds include this file, so that everything that uses the platform
# without being a program of it (the host tools, the bench driver, the tests' drivers and runner)
# links these layers by one name, vcl_portable, and links no window of the platform's.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/base base)      # exceptions, texts, Unicode
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/layout layout)  # the layout's tree and stream
add_library(vcl_portable INTERFACE)
target_link_libraries(vcl_portable INTERFACE vcl_base vcl_layout)
