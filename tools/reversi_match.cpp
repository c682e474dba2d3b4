// reversi-match: one computer match against a copy of the game, as server or client, without
// a window.
#include <QCoreApplication>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/utf8_locale.h"
#include "sockets/bind_right.h"
#include "tools/headless_match.h"
#include "tools/match_options.h"
#include "tools/option_reading.h"
#include "tools/search_tool.h"

int main(int argc, char** argv) {
  ChooseUtf8Locale();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  tools::MatchOptions options;
  std::string error;
  if (!tools::ParseMatchOptions(args, options, error)) {
    std::cerr << error << '\n';
    return tools::kUsageError;
  }
  if (options.role == tools::MatchOptions::Role::kHelp) {
    std::cout << tools::MatchHelpText();
    return 0;
  }
  if (!tools::CheckSearchKernel(error)) {
    std::cerr << error << '\n';
    return tools::kUsageError;
  }
  if (options.role == tools::MatchOptions::Role::kVersion) {
    std::cout << tools::MatchVersionText();
    return 0;
  }
  // Only a server on the match's port ever needs the right to bind it.
  if (options.role != tools::MatchOptions::Role::kServe ||
      !bind_right::RaisedFor(static_cast<quint16>(options.port))) {
    bind_right::GiveUp();
  }
  QCoreApplication app(argc, argv);
  tools::HeadlessMatch match(options, std::cout, std::cerr);
  return match.Run();
}
