// Marks a function that the compiler must inline: a step of the search or an operation of a
// board's lanes, which it would otherwise leave as calls inside the search's large functions.
// Builds with AddressSanitizer check what the code does, not how fast, and there forcing the
// search inline into itself makes a single test take minutes to compile, so the compiler
// chooses.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define REVERSI_INLINE inline
#else
#define REVERSI_INLINE [[gnu::always_inline]] inline
#endif
