// The entry of one search kernel (kernels.h), in the kernel's own namespace.
#pragma once

#include "engine/kernel/kernel_namespace.h"
#include "engine/kernels.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// A QuietSearchEntry: the search of game with QuietHooks.
QuietOutcome SearchQuietly(const rules::GameState& game, const QuietSearch& search,
                           const SearchSignals& callerSignals);

REVERSI_KERNEL_END
}  // namespace engine
