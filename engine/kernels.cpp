#include "engine/kernels.h"

#include <cstdio>
#include <cstdlib>

#ifdef REVERSI_X86_64_KERNELS
#include "engine/x86_levels.h"
#endif

// The entries of the kernels, each in the namespace of its build (kernel/kernel_build.h).
#define REVERSI_DECLARE_KERNEL(kernel)                                                \
  namespace engine {                                                                  \
  inline namespace kernel {                                                           \
  QuietOutcome SearchQuietly(const rules::GameState& game, const QuietSearch& search, \
                             const SearchSignals& callerSignals);                     \
  }                                                                                   \
  }
REVERSI_DECLARE_KERNEL(kernel_baseline)
// Where the target is x86-64 (engine/CMakeLists.txt), its levels have kernels of their own.
#ifdef REVERSI_X86_64_KERNELS
REVERSI_DECLARE_KERNEL(kernel_x86_64_v2)
REVERSI_DECLARE_KERNEL(kernel_x86_64_v3)
#endif
#undef REVERSI_DECLARE_KERNEL

namespace engine {

namespace {

bool Everywhere() { return true; }

constexpr SearchKernel kKernels[] = {
    {"baseline", Everywhere, KernelLevel::kBaseline},
#ifdef REVERSI_X86_64_KERNELS
    {"x86-64-v2", HasX86_64V2, KernelLevel::kX86_64V2},
    {"x86-64-v3", HasX86_64V3, KernelLevel::kX86_64V3},
#endif
};

std::string KernelNames() {
  std::string names;
  for (const SearchKernel& kernel : kKernels) {
    names += (names.empty() ? "" : ", ") + std::string(kernel.name);
  }
  return names;
}

}  // namespace

std::span<const SearchKernel> SearchKernels() { return kKernels; }

QuietOutcome SearchBy(const SearchKernel& kernel, const rules::GameState& game,
                      const QuietSearch& search, const SearchSignals& callerSignals) {
  switch (kernel.level) {
#ifdef REVERSI_X86_64_KERNELS
    case KernelLevel::kX86_64V2:
      return kernel_x86_64_v2::SearchQuietly(game, search, callerSignals);
    case KernelLevel::kX86_64V3:
      return kernel_x86_64_v3::SearchQuietly(game, search, callerSignals);
#endif
    default:  // the baseline, the one kernel of any other target
      return kernel_baseline::SearchQuietly(game, search, callerSignals);
  }
}

const SearchKernel& BestSearchKernel() {
  const SearchKernel* best = &kKernels[0];
  for (const SearchKernel& kernel : kKernels) {
    if (kernel.runsHere()) {
      best = &kernel;
    }
  }
  return *best;
}

const SearchKernel* ChooseSearchKernel(const char* requested, std::string& error) {
  if (requested == nullptr || *requested == '\0') {
    return &BestSearchKernel();
  }
  for (const SearchKernel& kernel : kKernels) {
    if (kernel.name == requested) {
      if (!kernel.runsHere()) {
        error = std::string(kKernelVariable) + "=" + requested +
                ": this processor cannot run that kernel; its best is " +
                std::string(BestSearchKernel().name);
        return nullptr;
      }
      return &kernel;
    }
  }
  error = std::string(kKernelVariable) + "=" + requested + ": no such kernel; the kernels are " +
          KernelNames();
  return nullptr;
}

const SearchKernel& ChosenSearchKernel() {
  static const SearchKernel& chosen = []() -> const SearchKernel& {
    std::string error;
    const SearchKernel* kernel = ChooseSearchKernel(std::getenv(kKernelVariable), error);
    if (kernel == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(EXIT_FAILURE);
    }
    return *kernel;
  }();
  return chosen;
}

}  // namespace engine
