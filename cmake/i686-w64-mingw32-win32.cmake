# The shipped program's cross toolchain: the tests' one (i686-w64-mingw32.cmake) with the win32
# thread-model compilers, which link no thread runtime, so the executable imports nothing
# beyond what Windows 2000 exports. The program starts no threads.
include(${CMAKE_CURRENT_LIST_DIR}/i686-w64-mingw32.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
