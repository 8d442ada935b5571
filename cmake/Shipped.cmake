# How the shipped program is compiled and linked beyond cmake/Settings.cmake, in its own tree and
# in the tree of the programs built as it is (test-programs/).
#
# What a user copies carries nothing of the machine or the moment it was built on, so that two
# builds of the same sources give the same bytes: no symbols or debug sections (the static
# runtime brings them), no link time in the header (the field stays 0), and no folder names
# (the source and build folders stand as "." and "build" wherever a file name is kept).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${RTFVIEW_SOURCE_DIR}=.>
                    $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)
add_link_options(-s -Wl,--no-insert-timestamp)
