# Cross build for Debian's s390x (IBM Z, big-endian): cmake --toolchain cmake/cross/s390x.cmake.
set(REVERSI_DEBIAN_ARCH s390x)
set(REVERSI_GNU_TYPE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
