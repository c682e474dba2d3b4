# Cross build for Debian's arm64 (64-bit ARM): cmake --toolchain cmake/cross/arm64.cmake.
set(REVERSI_DEBIAN_ARCH arm64)
set(REVERSI_GNU_TYPE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
