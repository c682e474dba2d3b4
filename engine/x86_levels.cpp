#include "engine/x86_levels.h"

#include <cpuid.h>

#include <cstdint>

namespace engine {

namespace {

struct CpuidRegisters {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// The registers of a CPUID leaf, all zero where the processor has no such leaf.
CpuidRegisters Cpuid(unsigned leaf, unsigned subleaf = 0) {
  CpuidRegisters r;
  // GCC's header returns the highest leaf unsigned, Clang's signed.
  if (static_cast<unsigned>(__get_cpuid_max(leaf & 0x80000000u, nullptr)) < leaf) {
    return r;
  }
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

constexpr bool HasBits(unsigned reg, unsigned bits) { return (reg & bits) == bits; }
constexpr unsigned Bit(int n) { return 1u << n; }

// The state components that the operating system saves on a context switch (XCR0). Written
// as the instruction itself since its intrinsic needs XSAVE enabled for the whole file.
std::uint64_t EnabledStateComponents() {
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}

}  // namespace

bool HasX86_64V2() {
  const CpuidRegisters basic = Cpuid(1);
  const CpuidRegisters extended = Cpuid(0x80000001u);
  const unsigned sse3 = Bit(0), ssse3 = Bit(9), cmpxchg16b = Bit(13), sse41 = Bit(19),
                 sse42 = Bit(20), popcnt = Bit(23);
  const unsigned lahfSahf = Bit(0);
  return HasBits(basic.ecx, sse3 | ssse3 | cmpxchg16b | sse41 | sse42 | popcnt) &&
         HasBits(extended.ecx, lahfSahf);
}

bool HasX86_64V3() {
  if (!HasX86_64V2()) {
    return false;
  }
  const CpuidRegisters basic = Cpuid(1);
  const CpuidRegisters structured = Cpuid(7, 0);
  const CpuidRegisters extended = Cpuid(0x80000001u);
  const unsigned fma = Bit(12), movbe = Bit(22), osxsave = Bit(27), avx = Bit(28), f16c = Bit(29);
  const unsigned bmi1 = Bit(3), avx2 = Bit(5), bmi2 = Bit(8);
  const unsigned lzcnt = Bit(5);
  const std::uint64_t xmmAndYmmState = 0b110;
  return HasBits(basic.ecx, fma | movbe | osxsave | avx | f16c) &&
         HasBits(structured.ebx, bmi1 | avx2 | bmi2) && HasBits(extended.ecx, lzcnt) &&
         (EnabledStateComponents() & xmmAndYmmState) == xmmAndYmmState;
}

}  // namespace engine
