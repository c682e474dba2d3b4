# The Debian package of what cmake --install puts in place: cpack -G DEB in the build folder
# (or cpack --preset release) makes reversi_VERSION_ARCH.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reversi)
set(CPACK_PACKAGE_CONTACT "${REVERSI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 columns, as Debian's descriptions want them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A Reversi game for the desktop, in Traditional Chinese (黑白棋): a square board"
  "of 4 to 20 cells a side, a person who plays by clicking a cell, and a computer"
  "player that answers at once. The computer searches the game tree to the depth"
  "set in the window and shows how it thinks: its progress, every trial move and"
  "the score of every cell and move. Two copies play each other over the network."
  "reversi-search runs the same search on one position from the command line, and"
  "reversi-match plays a whole match against a copy of the game, without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A game, with its programs in /usr/games as Debian's policy wants: debian_tree.cmake moves them.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_REVERSI_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_REVERSI_STRIP ${CMAKE_STRIP})
set(CPACK_REVERSI_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/desktop/reversi.lintian-overrides)
set(CPACK_REVERSI_METAINFO_FINDINGS ${CMAKE_CURRENT_LIST_DIR}/metainfo_findings.sh)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_tree.cmake)
# The libraries come from dpkg-shlibdeps; the window's fonts are no library, nor is the setcap
# of postinst, which gives everyone's game the right to listen on port 1000: a Depends, so that
# it is configured before postinst runs. Qt's Wayland platform lets the window run natively on
# a Wayland desktop rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-urw-base35, libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian's modes, whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
