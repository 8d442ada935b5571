# The shipped program (build/RtfView.exe) is built in a tree of its own, program/, with the win32
# thread-model compiler: one CMake project has one C++ compiler, and the tests' posix one links a
# thread runtime that Windows 2000 cannot load. The target rtfview_program builds that tree.
#
# The programs that the tests and the bench run beside it and that must be built as it is (the
# program without its stored layout, the bench's floor, the campaign's hosts) come from a third
# tree, test-programs/, built by the target rtfview_test_programs with the same compiler and
# flags, on the program tree's own libraries and resources. The tests find every executable by
# these paths.
include(ExternalProject)
set(RTFVIEW_EXE ${CMAKE_BINARY_DIR}/RtfView.exe)
set(RTFVIEW_PROGRAM_BUILD_DIR ${CMAKE_BINARY_DIR}/program)
ExternalProject_Add(rtfview_program
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/program
  BINARY_DIR ${RTFVIEW_PROGRAM_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/i686-w64-mingw32-win32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DRTFVIEW_OUTPUT_DIR=${CMAKE_BINARY_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${RTFVIEW_EXE})

set(RTFVIEW_NOLAYOUT_EXE ${CMAKE_BINARY_DIR}/test-programs/RtfViewNoLayout.exe)
set(RTFVIEW_FLOOR_EXE ${CMAKE_BINARY_DIR}/bench/BareRichEditView.exe)
set(RTFVIEW_CAMPAIGN_HOSTS ${CMAKE_BINARY_DIR}/experiments/RtfCampaignProgramHost.exe
                           ${CMAKE_BINARY_DIR}/experiments/RtfCampaignEngineHost.exe)
ExternalProject_Add(rtfview_test_programs
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/test-programs
  BINARY_DIR ${CMAKE_BINARY_DIR}/test-programs
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/i686-w64-mingw32-win32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DRTFVIEW_PROGRAM_BUILD_DIR=${RTFVIEW_PROGRAM_BUILD_DIR}
             -DRTFVIEW_OUTPUT_DIR=${CMAKE_BINARY_DIR}
  DEPENDS rtfview_program
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${RTFVIEW_NOLAYOUT_EXE} ${RTFVIEW_FLOOR_EXE} ${RTFVIEW_CAMPAIGN_HOSTS})
