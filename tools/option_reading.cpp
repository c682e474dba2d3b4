#include "tools/option_reading.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/kernels.h"
#include "project_info.h"

namespace tools {

namespace {

const OptionInfo* FindOption(std::span<const OptionInfo> options, std::string_view name) {
  for (const OptionInfo& option : options) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

bool CollectOptions(std::span<const std::string_view> args, std::span<const OptionInfo> options,
                    OptionValues& values, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const OptionInfo* option = FindOption(options, args[i]);
    if (option == nullptr) {
      error = "unknown option '" + std::string(args[i]) + "'";
      return false;
    }
    if (option->value.empty()) {
      values[option->name] = {};
      continue;
    }
    // A following option is no value: "--depth --side W" lacks the depth.
    if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
      error = "option " + std::string(option->name) + " needs a value";
      return false;
    }
    values[option->name] = args[++i];
  }
  return true;
}

bool ReadNumber(const OptionValues& values, std::string_view option, int low, int high, int& number,
                std::string& error) {
  const auto found = values.find(option);
  if (found == values.end()) {
    return true;
  }
  const std::string_view text = found->second;
  int read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || end != text.data() + text.size() || read < low || read > high) {
    error = std::string(option) + " must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", got '" + std::string(text) + "'";
    return false;
  }
  number = read;
  return true;
}

bool ReadSearchKind(const OptionValues& values, engine::SearchKind& kind, std::string& error) {
  const auto found = values.find("--search");
  if (found == values.end()) {
    return true;
  }
  if (found->second == "alphabeta") {
    kind = engine::SearchKind::kCutOff;
  } else if (found->second == "minimax") {
    kind = engine::SearchKind::kMinimax;
  } else {
    error = "--search must be alphabeta or minimax, got '" + std::string(found->second) + "'";
    return false;
  }
  return true;
}

bool ReadThreads(const OptionValues& values, int& threads, std::string& error) {
  return ReadNumber(values, "--threads", 1, engine::kMaxSearchThreads, threads, error);
}

OptionInfo SearchKindOption() {
  return {"--search", "alphabeta|minimax", "the search: alphabeta (default) or minimax"};
}

OptionInfo DepthOption() {
  return {"--depth", "D", "plies to search, " + RangeText(0, engine::kMaxDepth, kDefaultDepth)};
}

OptionInfo ThreadsOption() {
  return {"--threads", "N",
          "threads that search, 1 to " + std::to_string(engine::kMaxSearchThreads) +
              " (default the processor's cores, here " +
              std::to_string(engine::DefaultSearchThreads()) + ")"};
}

OptionInfo HelpOption() { return {"--help", "", "print this help and exit"}; }

OptionInfo VersionOption() { return {"--version", "", "print the version and exit"}; }

std::string RangeText(int low, int high, int fallback) {
  return std::to_string(low) + " to " + std::to_string(high) + " (default " +
         std::to_string(fallback) + ")";
}

std::string OptionsHelp(std::span<const OptionInfo> options) {
  const auto head = [](const OptionInfo& option) {
    return std::string(option.name) + (option.value.empty() ? "" : " ") + std::string(option.value);
  };
  size_t width = 0;
  for (const OptionInfo& option : options) {
    width = std::max(width, head(option).size());
  }
  std::string text;
  for (const OptionInfo& option : options) {
    const std::string left = head(option);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + option.help + '\n';
  }
  return text;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + ' ' + project::kVersion +
         "\nkernel: " + std::string(engine::ChosenSearchKernel().name) + " (" +
         project::kArchitecture + ")\n";
}

bool CheckSearchKernel(std::string& error) {
  return engine::ChooseSearchKernel(std::getenv(engine::kKernelVariable), error) != nullptr;
}

std::string KernelHelp() {
  const std::span<const engine::SearchKernel> kernels = engine::SearchKernels();
  std::string names;
  for (size_t k = 0; k < kernels.size(); ++k) {
    names += (k == 0 ? "" : k + 1 == kernels.size() ? " or " : ", ") + std::string(kernels[k].name);
  }
  return "\nEnvironment:\n  " + std::string(engine::kKernelVariable) +
         "  the search kernel to run instead of the best that the processor\n"
         "                  runs, which --version names: " +
         names + "\n";
}

}  // namespace tools
