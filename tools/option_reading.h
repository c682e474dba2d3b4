// Reading a tool's command line: the table of its options, what was given, the values that
// every tool reads alike, and the help and version lines. Every error is one line that says
// what is wrong.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/parallel_search.h"
#include "engine/search_start.h"
#include "rules/board.h"

namespace tools {

// What the tools play with when not told otherwise, as the window starts.
using engine::kDefaultDepth;
using rules::kDefaultBoardSize;

// One option of the command line, as the parser and the help know it.
struct OptionInfo {
  std::string_view name;
  std::string_view value;  // the value's name in the help; empty for an option without one
  std::string help;
};

// The value text of every option given, the last one winning; an option without a value maps
// to an empty text.
using OptionValues = std::map<std::string_view, std::string_view>;

// Sorts args by the tool's options; any other argument, or a missing value, is an error.
bool CollectOptions(std::span<const std::string_view> args, std::span<const OptionInfo> options,
                    OptionValues& values, std::string& error);

// Leaves number as it is when the option was not given.
bool ReadNumber(const OptionValues& values, std::string_view option, int low, int high, int& number,
                std::string& error);

// --search alphabeta|minimax; leaves kind as it is when not given.
bool ReadSearchKind(const OptionValues& values, engine::SearchKind& kind, std::string& error);

// --threads N, from 1 to engine::kMaxSearchThreads; leaves threads as it is when not given.
bool ReadThreads(const OptionValues& values, int& threads, std::string& error);

// The options that every tool that searches, and every tool, has.
OptionInfo SearchKindOption();
OptionInfo DepthOption();
OptionInfo ThreadsOption();
OptionInfo HelpOption();
OptionInfo VersionOption();

// "low to high (default fallback)", as the help gives a range.
std::string RangeText(int low, int high, int fallback);

// One line per option, its name and value aligned before its help.
std::string OptionsHelp(std::span<const OptionInfo> options);

// What --version prints: the program's name, the project's version and the search kernel
// that runs, with the architecture it is built for.
std::string VersionLine(std::string_view program);

// Whether the search kernel that the environment asks for, if any, is one that the processor
// runs; error says why not.
bool CheckSearchKernel(std::string& error);

// The help's lines on the environment variable that forces a search kernel.
std::string KernelHelp();

}  // namespace tools
