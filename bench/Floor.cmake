# The bench's floor (bench/BareRichEditView.cpp), built as the program is, in the tree of the
# test programs (test-programs/), with the program's compiler, flags and resources (its icon and
# manifest, not its stored layout), so that the two executables differ only in what they do.
add_executable(BareRichEditView WIN32 ${RTFVIEW_SOURCE_DIR}/bench/BareRichEditView.cpp)
target_link_libraries(BareRichEditView PRIVATE rtfview_resources_nolayout ole32 comctl32 gdi32)
target_link_options(BareRichEditView PRIVATE ${RTFVIEW_HEADER_OPTIONS})
set_target_properties(BareRichEditView PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RTFVIEW_OUTPUT_DIR}/bench)
