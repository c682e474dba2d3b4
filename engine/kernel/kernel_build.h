// How the code of this folder is built: once for every search kernel (kernels.h), each build
// for one level of x86-64 processors, and every .cpp file here is one of the per-level sources
// (REVERSI_KERNEL_SOURCES) and is compiled nowhere else.
//
// Every build puts the code into a namespace of its own, inline in engine so that the code
// reads the same in all of them: an inline function or a template compiled for a processor
// level then has a name of its own, and the linker can never take the copy of one level for
// that of another. Outside a kernel's build the code is plain engine (the window's search with
// its hooks, the parallel search's rules of a node). Code outside the folder that a kernel
// includes calls nothing of this namespace inline, or its definition would differ by build.
#pragma once

#if defined(REVERSI_KERNEL_NAMESPACE)
#define REVERSI_KERNEL_BEGIN inline namespace REVERSI_KERNEL_NAMESPACE {
#define REVERSI_KERNEL_END }
#else
#define REVERSI_KERNEL_BEGIN
#define REVERSI_KERNEL_END
#endif

// Marks a function that the compiler must inline: a step of the search or an operation of a
// board's lanes, which it would otherwise leave as calls inside the search's large functions.
// Builds with AddressSanitizer check what the code does, not how fast, and there forcing the
// search inline into itself makes a single test take minutes to compile, so the compiler
// chooses.
#if defined(__SANITIZE_ADDRESS__)
#define REVERSI_INLINE inline
#else
#define REVERSI_INLINE [[gnu::always_inline]] inline
#endif
