// reversi-search: the computer player's search or evaluation of one position, without the
// window.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/search_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return tools::RunSearchTool(args, std::cout, std::cerr);
}
