# The shipped program (build/RtfView.exe, and RtfViewNoLayout for the start-up failure test) is
# built in a tree of its own, program/, with the win32 thread-model compiler: one CMake project
# has one C++ compiler, and the tests' posix one links a thread runtime that Windows 2000 cannot
# load. The target RtfView builds that tree; the tests find the executables by these paths.
include(ExternalProject)
set(RTFVIEW_EXE ${CMAKE_BINARY_DIR}/RtfView.exe)
set(RTFVIEW_NOLAYOUT_EXE ${CMAKE_BINARY_DIR}/test-programs/RtfViewNoLayout.exe)
# The bench's floor, built in that tree too (bench/Floor.cmake), and the campaign's hosts
# (tests/experiments/campaign/Hosts.cmake).
set(RTFVIEW_FLOOR_EXE ${CMAKE_BINARY_DIR}/bench/BareRichEditView.exe)
set(RTFVIEW_CAMPAIGN_HOSTS ${CMAKE_BINARY_DIR}/experiments/RtfCampaignProgramHost.exe
                           ${CMAKE_BINARY_DIR}/experiments/RtfCampaignEngineHost.exe)
ExternalProject_Add(RtfView
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/program
  BINARY_DIR ${CMAKE_BINARY_DIR}/program
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/i686-w64-mingw32-win32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DRTFVIEW_OUTPUT_DIR=${CMAKE_BINARY_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${RTFVIEW_EXE} ${RTFVIEW_NOLAYOUT_EXE} ${RTFVIEW_FLOOR_EXE}
                   ${RTFVIEW_CAMPAIGN_HOSTS})
