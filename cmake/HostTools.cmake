# The tools that the build runs (tools/) are built for this machine with its own compiler, as a
# separate project: the cross toolchain must not leak into them.
include(ExternalProject)
set(HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
  SOURCE_DIR ${RTFVIEW_SOURCE_DIR}/tools
  BINARY_DIR ${HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
             -DRTFVIEW_SOURCE_DIR=${RTFVIEW_SOURCE_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${HOST_TOOLS_DIR}/bin/layoutc ${HOST_TOOLS_DIR}/bin/icongen)
