# The locales that the locale cases of match_tool_test run the programs in, made with localedef
# from the sources of Debian's locales package into the build, so that they need no locale the
# machine has generated. They are made in the target's byte order: glibc reads a locale's files
# only in its own, so an emulated big-endian build cannot use the machine's C.UTF-8. The tests
# find them through LOCPATH, which replaces the machine's locales: C.UTF-8 is made here too.
# REVERSI_TEST_LOCALES is their folder, or empty when this machine cannot make them.
find_program(REVERSI_LOCALEDEF localedef)
set(i18n /usr/share/i18n)
set(test_locales "zh_TW:UTF-8:zh_TW.utf8" "zh_TW:BIG5:zh_TW.big5" "C:UTF-8:C.utf8")
set(REVERSI_TEST_LOCALES ${CMAKE_CURRENT_BINARY_DIR}/locales)
foreach(locale IN LISTS test_locales)
  string(REPLACE ":" ";" fields ${locale})
  list(GET fields 0 source)
  list(GET fields 1 charmap)
  if(NOT REVERSI_LOCALEDEF OR NOT EXISTS ${i18n}/locales/${source}
     OR NOT EXISTS ${i18n}/charmaps/${charmap}.gz)
    message(STATUS "The tests' locales are not made: making them needs localedef and "
                   "${i18n}/locales/${source} and ${i18n}/charmaps/${charmap}.gz, from Debian's "
                   "locales package")
    set(REVERSI_TEST_LOCALES "")
    return()
  endif()
endforeach()

if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(byte_order --big-endian)
else()
  set(byte_order --little-endian)
endif()
set(locale_files)
foreach(locale IN LISTS test_locales)
  string(REPLACE ":" ";" fields ${locale})
  list(GET fields 0 source)
  list(GET fields 1 charmap)
  list(GET fields 2 name)
  set(folder ${REVERSI_TEST_LOCALES}/${name})
  add_custom_command(OUTPUT ${folder}/LC_CTYPE
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
                     COMMAND ${REVERSI_LOCALEDEF} ${byte_order} -i ${source} -f ${charmap} ${folder}
                     COMMENT "Making the locale ${name} for the tests"
                     VERBATIM)
  list(APPEND locale_files ${folder}/LC_CTYPE)
endforeach()
add_custom_target(test_locales DEPENDS ${locale_files})
