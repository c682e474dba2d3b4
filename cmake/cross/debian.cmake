# What a cross build on Debian shares, for the files of each architecture beside it, which set
# REVERSI_DEBIAN_ARCH (Debian's name), REVERSI_GNU_TYPE (the compilers' prefix) and
# CMAKE_SYSTEM_PROCESSOR (qemu-user's name). The compiler is Debian's cross compiler, the
# libraries those of the architecture's multiarch folders, and the tests run under qemu-user
# (package qemu-user). The emulator gets no -L prefix: it loads the architecture's own
# multiarch loader and libraries from the root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${REVERSI_GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${REVERSI_GNU_TYPE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${REVERSI_GNU_TYPE})
set(PKG_CONFIG_EXECUTABLE ${REVERSI_GNU_TYPE}-pkg-config)
# In the cache, where scripts/cross-test finds it for the package's checks.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${CMAKE_SYSTEM_PROCESSOR}
    CACHE FILEPATH "qemu-user, which runs the tests")
# Qt's tools (moc, rcc, uic) are the machine's own, from qt6-base-dev-tools.
set(QT_HOST_PATH /usr)
# The package's architecture, which cpack takes from dpkg otherwise, that is the machine's.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${REVERSI_DEBIAN_ARCH})
