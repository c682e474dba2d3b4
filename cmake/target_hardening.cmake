# The hardening flags that Debian 13 builds its packages with and that depend on the compiler
# and its target, each added where the compiler takes it: -fstack-clash-protection (every
# architecture of the cross builds) and -fcf-protection (x86's control-flow protection, which
# GCC refuses for arm64 and s390x).
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "REVERSI_COMPILER_TAKES${flag}" takes_flag)
  check_cxx_compiler_flag(${flag} ${takes_flag})
  if(${takes_flag})
    add_compile_options(${flag})
  endif()
endforeach()
