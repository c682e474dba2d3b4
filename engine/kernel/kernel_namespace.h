// The engine's hot code, the searches and their boards, is compiled once for every search
// kernel (kernels.h), each build for one level of x86-64 processors. Every build puts that
// code into a namespace of its own, inline in engine so that the code reads the same in all
// of them: an inline function or a template compiled for a processor level then has a name
// of its own, and the linker can never take the copy of one level for that of another.
// Outside a kernel's build the code is plain engine.
#pragma once

#if defined(REVERSI_KERNEL_NAMESPACE)
#define REVERSI_KERNEL_BEGIN inline namespace REVERSI_KERNEL_NAMESPACE {
#define REVERSI_KERNEL_END }
#else
#define REVERSI_KERNEL_BEGIN
#define REVERSI_KERNEL_END
#endif
