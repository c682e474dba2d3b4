// reversi-search: runs one search or one evaluation of a position and prints what it found.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tools {

// Exit status for bad input.
inline constexpr int kUsageError = 2;

// Runs the tool on the arguments after the program name. Results go to out; bad input gets
// one line on err, nothing on out, and kUsageError back.
int RunSearchTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tools
