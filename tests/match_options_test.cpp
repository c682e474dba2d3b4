#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/match_options.h"
#include "tools/match_status.h"

namespace tools {
namespace {

using Role = MatchOptions::Role;
using Args = std::vector<std::string_view>;

TEST(MatchOptions, DefaultsAreTheWindowsOnesOnPort1000) {
  MatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseMatchOptions(Args{"--serve"}, options, error)) << error;
  EXPECT_EQ(options.role, Role::kServe);
  EXPECT_EQ(options.port, 1000);
  EXPECT_EQ(options.size, 6);
  EXPECT_EQ(options.depth, 6);
  EXPECT_EQ(options.search, engine::SearchKind::kCutOff);
  EXPECT_EQ(options.timeout, 0);
  EXPECT_EQ(options.threads, engine::DefaultSearchThreads());
}

TEST(MatchOptions, AServerOnAPortOfTheSystemsChoiceWithATimeout) {
  MatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseMatchOptions(Args{"--serve", "--port", "0", "--timeout", "30"}, options, error))
      << error;
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.timeout, 30);
}

TEST(MatchOptions, AClientWithEveryOption) {
  MatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseMatchOptions(Args{"--depth", "0", "--connect", "peer.example", "--port", "65535",
                                     "--search", "minimax", "--threads", "3"},
                                options, error))
      << error;
  EXPECT_EQ(options.role, Role::kConnect);
  EXPECT_EQ(options.host, "peer.example");
  EXPECT_EQ(options.port, 65535);
  EXPECT_EQ(options.depth, 0);
  EXPECT_EQ(options.search, engine::SearchKind::kMinimax);
  EXPECT_EQ(options.threads, 3);
}

TEST(MatchOptions, HelpAndVersionNeedNoRole) {
  for (const auto& [arg, role] :
       {std::pair{"--help", Role::kHelp}, {"--version", Role::kVersion}}) {
    MatchOptions options;
    std::string error;
    ASSERT_TRUE(ParseMatchOptions(Args{arg}, options, error)) << error;
    EXPECT_EQ(options.role, role);
  }
}

TEST(MatchHelp, ListsEveryOptionWithWhatItTakes) {
  const std::string help = MatchHelpText();
  EXPECT_TRUE(help.starts_with("Usage: reversi-match --serve [OPTION...]\n")) << help;
  for (const std::string_view option :
       {"--serve", "--connect HOST", "--port P", "--timeout S", "--size N",
        "--search alphabeta|minimax", "--depth D", "--threads N", "--help", "--version"}) {
    EXPECT_NE(help.find("\n  " + std::string(option) + "  "), std::string::npos) << option;
  }
  for (const MatchStatusInfo& info : kMatchStatuses) {
    EXPECT_NE(help.find("\n  " + std::to_string(info.status) + "  " + std::string(info.meaning)),
              std::string::npos)
        << info.status;
  }
}

TEST(MatchOptions, HelpWinsOverTheOtherValuesButNotOverAnUnknownOption) {
  MatchOptions options;
  std::string error;
  EXPECT_TRUE(ParseMatchOptions(Args{"--size", "99", "--help"}, options, error));
  EXPECT_EQ(options.role, Role::kHelp);
  EXPECT_FALSE(ParseMatchOptions(Args{"--help", "--bogus"}, options, error));
  EXPECT_EQ(error, "unknown option '--bogus'");
}

struct BadCase {
  Args args;
  std::string message;
};

class BadMatchOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadMatchOptions, SayWhatIsWrongInOneLine) {
  MatchOptions options;
  std::string error;
  EXPECT_FALSE(ParseMatchOptions(GetParam().args, options, error));
  EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Args, BadMatchOptions,
    testing::Values(BadCase{{}, "give --serve or --connect HOST"},
                    BadCase{{"--serve", "--frobnicate"}, "unknown option '--frobnicate'"},
                    BadCase{{"--serve", "--connect", "localhost"},
                            "--serve and --connect cannot be used together"},
                    BadCase{{"--connect"}, "option --connect needs a value"},
                    BadCase{{"--connect", "--serve"}, "option --connect needs a value"},
                    BadCase{{"--connect", "localhost", "--size", "8"},
                            "--size cannot be used with --connect: the server gives the size"},
                    BadCase{{"--serve", "--size", "3"},
                            "--size must be a whole number from 4 to 20, got '3'"},
                    BadCase{{"--serve", "--size", "21"},
                            "--size must be a whole number from 4 to 20, got '21'"},
                    BadCase{{"--serve", "--depth", "-1"},
                            "--depth must be a whole number from 0 to 20, got '-1'"},
                    BadCase{{"--connect", "localhost", "--depth", "21"},
                            "--depth must be a whole number from 0 to 20, got '21'"},
                    BadCase{{"--connect", "127.0.0.1", "--port", "0"},
                            "--port 0 is for --serve: a client connects to the server's port"},
                    BadCase{{"--serve", "--port", "-1"},
                            "--port must be a whole number from 0 to 65535, got '-1'"},
                    BadCase{{"--serve", "--threads", "0"},
                            "--threads must be a whole number from 1 to 256, got '0'"},
                    BadCase{{"--serve", "--port", "65536"},
                            "--port must be a whole number from 0 to 65535, got '65536'"},
                    BadCase{{"--serve", "--timeout", "0"},
                            "--timeout must be a whole number from 1 to 604800, got '0'"},
                    BadCase{{"--serve", "--search", "best"},
                            "--search must be alphabeta or minimax, got 'best'"}));

}  // namespace
}  // namespace tools
