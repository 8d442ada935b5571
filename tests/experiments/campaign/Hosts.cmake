# The campaign's two hosts (tests/experiments/campaign/README.md), built as the program is, in the
# tree of the test programs (test-programs/), with the program's compiler, flags and resources:
# RtfView's side is the shipped code with a loop around it, and the bare engine's side differs
# from the program only in what it does.
set(CAMPAIGN_DIR ${RTFVIEW_SOURCE_DIR}/tests/experiments/campaign)
add_library(campaign_host STATIC ${CAMPAIGN_DIR}/HostSide.cpp ${CAMPAIGN_DIR}/HostReport.cpp
                                 ${RTFVIEW_SOURCE_DIR}/tests/experiments/BareStream.cpp
                                 ${RTFVIEW_SOURCE_DIR}/tests/support/MessagePump.cpp)
target_include_directories(campaign_host PUBLIC ${CAMPAIGN_DIR} ${RTFVIEW_SOURCE_DIR}/tests/experiments
                                                ${RTFVIEW_SOURCE_DIR}/tests/support)
target_link_libraries(campaign_host PUBLIC user32 kernel32)

# RtfView's side: the program's own unit, layout and resources as its tree built them, loading
# through TForm1.
add_executable(RtfCampaignProgramHost WIN32 ${CAMPAIGN_DIR}/ProgramHost.cpp)
target_link_libraries(RtfCampaignProgramHost PRIVATE campaign_host unit1 rtfview_resources)

# The bare engine's side: a window and a RichEdit 2.0 control, nothing else (the program's icon
# and manifest, not its layout, as the bench's floor); of the platform layer only the header
# that gives the text limit.
add_executable(RtfCampaignEngineHost WIN32 ${CAMPAIGN_DIR}/EngineHost.cpp)
target_link_libraries(RtfCampaignEngineHost PRIVATE campaign_host rtfview_resources_nolayout gdi32)
target_include_directories(RtfCampaignEngineHost PRIVATE
    $<TARGET_PROPERTY:vcl_richedit,INTERFACE_INCLUDE_DIRECTORIES>)

foreach(host RtfCampaignProgramHost RtfCampaignEngineHost)
  target_link_options(${host} PRIVATE ${RTFVIEW_HEADER_OPTIONS})
  set_target_properties(${host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RTFVIEW_OUTPUT_DIR}/experiments)
endforeach()
