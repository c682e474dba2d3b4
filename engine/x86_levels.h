// The x86-64 microarchitecture levels of the psABI, read from the processor with CPUID, so
// that every compiler asks the same question: GCC's __builtin_cpu_supports knows the levels
// by name, Clang 14's does not.
#pragma once

namespace engine {

// CMPXCHG16B, LAHF/SAHF in 64-bit mode, POPCNT, SSE3, SSSE3, SSE4.1 and SSE4.2.
bool HasX86_64V2();
// x86-64-v2 and AVX, AVX2, BMI1, BMI2, F16C, FMA, LZCNT, MOVBE, with the operating system
// saving the AVX registers (XSAVE enabled, XMM and YMM state in XCR0).
bool HasX86_64V3();

}  // namespace engine
