# Run by CPack on the installed tree it packages, to make it as Debian's own tools would.
set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

# Debian keeps the programs of games in /usr/games, where cmake --install to a prefix keeps them
# in its bin, on that prefix's PATH.
if(NOT CPACK_REVERSI_BINDIR STREQUAL "games")
  file(RENAME ${usr}/${CPACK_REVERSI_BINDIR} ${usr}/games)
endif()

# The compilers' names and versions in .comment are of no use to a stripped program: dh_strip
# drops them too.
file(GLOB programs ${usr}/games/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_REVERSI_STRIP} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The tag of lintian's that stands for a finding of AppStream's that the game accepts, overridden
# with its reason where this machine's AppStream makes that finding: a lintian that makes none
# knows no such tag either.
file(GLOB metainfo ${usr}/share/metainfo/*.metainfo.xml)
execute_process(COMMAND ${CPACK_REVERSI_METAINFO_FINDINGS} --accepted ${metainfo}
                OUTPUT_VARIABLE accepted COMMAND_ERROR_IS_FATAL ANY)
if(accepted)
  file(MAKE_DIRECTORY ${usr}/share/lintian/overrides)
  file(COPY_FILE ${CPACK_REVERSI_LINTIAN_OVERRIDES} ${usr}/share/lintian/overrides/reversi)
endif()
