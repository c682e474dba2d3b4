#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernels.h"
#include "project_info.h"
#include "tools/search_options.h"
#include "tools/search_tool.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string_view>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = tools::RunSearchTool(args, out, err);
  return {status, out.str(), err.str()};
}

// True for "seconds " followed by a number with six decimals and a line end.
bool IsSecondsLine(std::string_view line) {
  constexpr std::string_view kLead = "seconds ";
  if (!line.starts_with(kLead) || !line.ends_with('\n')) {
    return false;
  }
  const std::string_view number = line.substr(kLead.size(), line.size() - kLead.size() - 1);
  const size_t point = number.find('.');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return point != std::string_view::npos && digits(number.substr(0, point)) &&
         number.size() - point - 1 == 6 && digits(number.substr(point + 1));
}

// A search's output without its last line, the time, which must read as seconds with six
// decimals.
std::string WithoutSeconds(const std::string& out) {
  const size_t lastLine = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  const size_t start = lastLine == std::string::npos ? 0 : lastLine + 1;
  EXPECT_TRUE(IsSecondsLine(std::string_view(out).substr(start))) << out;
  return out.substr(0, start);
}

struct ErrorCase {
  std::vector<std::string_view> args;
  std::string message;
};

class BadInput : public testing::TestWithParam<ErrorCase> {};

TEST_P(BadInput, SaysWhatIsWrongInOneLineAndPrintsNothingElse) {
  const ErrorCase& c = GetParam();
  const ToolRun run = RunTool(c.args);
  EXPECT_EQ(run.status, tools::kUsageError);
  EXPECT_EQ(run.err, c.message + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadInput,
    testing::Values(
        ErrorCase{{"--bogus"}, "unknown option '--bogus'"},
        ErrorCase{{"--depth", "3", "stray"}, "unknown option 'stray'"},
        ErrorCase{{"--help", "--bogus"}, "unknown option '--bogus'"},
        ErrorCase{{"--version", "--depth"}, "option --depth needs a value"},
        ErrorCase{{"--depth"}, "option --depth needs a value"},
        ErrorCase{{"--board", "--size", "4"}, "option --board needs a value"},
        ErrorCase{{"--depth", "x"}, "--depth must be a whole number from 0 to 20, got 'x'"},
        ErrorCase{{"--depth", "3x"}, "--depth must be a whole number from 0 to 20, got '3x'"},
        ErrorCase{{"--depth", "21"}, "--depth must be a whole number from 0 to 20, got '21'"},
        ErrorCase{{"--depth", "-1"}, "--depth must be a whole number from 0 to 20, got '-1'"},
        ErrorCase{{"--size", "3"}, "--size must be a whole number from 4 to 20, got '3'"},
        ErrorCase{{"--size", "21"}, "--size must be a whole number from 4 to 20, got '21'"},
        ErrorCase{{"--size", "99999999999"},
                  "--size must be a whole number from 4 to 20, got '99999999999'"},
        ErrorCase{{"--size", ""}, "--size must be a whole number from 4 to 20, got ''"},
        ErrorCase{{"--side", "b"}, "--side must be B or W, got 'b'"},
        ErrorCase{{"--side", "BW"}, "--side must be B or W, got 'BW'"},
        ErrorCase{{"--search", "negamax"}, "--search must be alphabeta or minimax, got 'negamax'"},
        ErrorCase{{"--size", "4", "--board", "..../..../...."},
                  "--board: board has 3 rows, expected 4"},
        ErrorCase{{"--board", "..../..../..../...."}, "--board: board has 4 rows, expected 6"},
        ErrorCase{{"--size", "4", "--board", "..../...../..../...."},
                  "--board: board row 1 has 5 cells, expected 4"},
        ErrorCase{{"--board", "..../..x./..../....", "--size", "4"},
                  "--board: board row 1 has 'x' at column 2, expected B, W or ."},
        ErrorCase{{"--evaluate", "--depth", "3"}, "--depth cannot be used with --evaluate"},
        ErrorCase{{"--side", "W", "--evaluate"}, "--side cannot be used with --evaluate"},
        ErrorCase{{"--evaluate", "--search", "minimax"}, "--search cannot be used with --evaluate"},
        ErrorCase{{"--bench", "--depth", "3"}, "--depth cannot be used with --bench"},
        ErrorCase{{"--size", "8", "--bench"}, "--size cannot be used with --bench"},
        ErrorCase{{"--bench", "--evaluate"}, "--evaluate cannot be used with --bench"},
        ErrorCase{{"--threads", "0"}, "--threads must be a whole number from 1 to 256, got '0'"},
        ErrorCase{{"--bench", "--threads", "257"},
                  "--threads must be a whole number from 1 to 256, got '257'"},
        ErrorCase{{"--evaluate", "--threads", "2"}, "--threads cannot be used with --evaluate"}));

struct OutputCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string out;  // for a search, all but the seconds line
};

class Output : public testing::TestWithParam<OutputCase> {};

// The cut-off search of the start position at depth 3, on one thread or on several.
const std::string kCutOffAtDepthThree =
    "value -6\nmove 1 3\nleaves 112\nscores\n"
    "999999 999999 999999 999999 999999 999999\n"
    "999999 999999 999999 -7 999999 999999\n"
    "999999 999999 999999 999999 -7 999999\n"
    "999999 -6 999999 999999 999999 999999\n"
    "999999 999999 -7 999999 999999 999999\n"
    "999999 999999 999999 999999 999999 999999\n";

TEST_P(Output, IsExactlyTheResultLines) {
  const OutputCase& c = GetParam();
  const ToolRun run = RunTool(c.args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const bool evaluate = c.args.front() == "--evaluate";
  EXPECT_EQ(evaluate ? run.out : WithoutSeconds(run.out), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Output,
    testing::Values(
        OutputCase{"CutOffSearch", {"--depth", "3"}, kCutOffAtDepthThree},
        // The start position with the colours swapped is the start position mirrored, so
        // white's full-width values are black's negated; the first of the ties stays.
        OutputCase{"WhiteFullWidth",
                   {"--search", "minimax", "--side", "W", "--depth", "3"},
                   "value 6\nmove 1 2\nleaves 244\nscores\n"
                   "999999 999999 999999 999999 999999 999999\n"
                   "999999 999999 6 999999 999999 999999\n"
                   "999999 6 999999 999999 999999 999999\n"
                   "999999 999999 999999 999999 6 999999\n"
                   "999999 999999 999999 6 999999 999999\n"
                   "999999 999999 999999 999999 999999 999999\n"},
        OutputCase{
            "CutOffSearchOnFourThreads", {"--depth", "3", "--threads", "4"}, kCutOffAtDepthThree},
        OutputCase{"NoMoveChosen",
                   {"--size", "4", "--depth", "1", "--board", "BW.B/.BB./BB.B/.W.B"},
                   "value -99999\nmove -1 -1\nleaves 0\nscores\n"
                   "999999 999999 99999 999999\n"
                   "999999 999999 999999 999999\n"
                   "999999 999999 999999 999999\n"
                   "999999 999999 999999 999999\n"},
        OutputCase{"Evaluation",
                   {"--evaluate", "--board", "BWB.../.W..../..BWB./..WB../....../.....W"},
                   "value 1\ncells\n"
                   "6 -4 5 0 0 0\n"
                   "0 -2 0 0 0 0\n"
                   "0 0 3 -3 2 0\n"
                   "0 0 -3 3 0 0\n"
                   "0 0 0 0 0 0\n"
                   "0 0 0 0 0 -6\n"},
        OutputCase{"EvaluationOfAStartPosition",
                   {"--evaluate", "--size", "5"},
                   "value 1\ncells\n"
                   "0 0 0 0 0\n"
                   "0 2 -2 0 0\n"
                   "0 -2 3 0 0\n"
                   "0 0 0 0 0\n"
                   "0 0 0 0 0\n"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

struct InfoCase {
  std::vector<std::string_view> args;
  std::string out;
};

class Information : public testing::TestWithParam<InfoCase> {};

// Help and version win over the other options' values, as in most programs, but an unknown
// option is still an error.
TEST_P(Information, IsPrintedAloneWithStatusZero) {
  const InfoCase& c = GetParam();
  const ToolRun run = RunTool(c.args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, Information,
    testing::Values(InfoCase{{"--help"}, tools::HelpText()},
                    InfoCase{{"--depth", "99", "--help"}, tools::HelpText()},
                    InfoCase{{"--evaluate", "--side", "W", "--help"}, tools::HelpText()},
                    InfoCase{{"--version"},
                             "reversi-search " + std::string(project::kVersion) +
                                 "\nkernel: " + std::string(engine::ChosenSearchKernel().name) +
                                 " (" + project::kArchitecture + ")\n"},
                    InfoCase{{"--version", "--help"}, tools::HelpText()},
                    InfoCase{{"--bench", "--help"}, tools::HelpText()}));

// A kernel that cannot be chosen is a bad argument, before anything is searched.
TEST(Kernel, NamedInTheEnvironmentMustBeOne) {
  const char* const before = std::getenv(engine::kKernelVariable);
  const std::string saved = before ? before : "";
  setenv(engine::kKernelVariable, "x86-64-v9", /*overwrite=*/1);
  const ToolRun run = RunTool({"--depth", "1"});
  if (before) {
    setenv(engine::kKernelVariable, saved.c_str(), /*overwrite=*/1);
  } else {
    unsetenv(engine::kKernelVariable);
  }
  EXPECT_EQ(run.status, tools::kUsageError);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("REVERSI_KERNEL=x86-64-v9: no such kernel")) << run.err;
}

TEST(Help, ListsEveryOptionWithWhatItTakes) {
  const std::string help = tools::HelpText();
  EXPECT_TRUE(help.starts_with("Usage: reversi-search [OPTION...]\n")) << help;
  for (const std::string_view option :
       {"--search alphabeta|minimax", "--depth D", "--threads N", "--side B|W", "--size N",
        "--board ROWS", "--evaluate", "--bench", "--help", "--version", "REVERSI_KERNEL"}) {
    EXPECT_NE(help.find("\n  " + std::string(option) + "  "), std::string::npos) << option;
  }
}

TEST(Defaults, AreACutOffSearchOfDepthSixForBlackOnTheSixBySixStart) {
  EXPECT_EQ(
      WithoutSeconds(RunTool({}).out),
      WithoutSeconds(
          RunTool({"--search", "alphabeta", "--depth", "6", "--side", "B", "--size", "6"}).out));
}

// The bench's last line is its signature: the leaves of the four speed cases together. Each
// case's line gives its own count, and they add up to it.
TEST(Bench, EndsWithTheTotalOfLeavesOfItsFourCases) {
  const ToolRun run = RunTool({"--bench", "--threads", "2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) {
    read.push_back(line);
  }
  ASSERT_EQ(read.size(), 5u) << run.out;
  EXPECT_EQ(read.back(), "leaves 4474704");
  const std::string_view names[] = {"6x6 minimax depth 8: ", "8x8 alphabeta depth 11: ",
                                    "10x10 alphabeta depth 10: ", "20x20 alphabeta depth 9: "};
  long long sum = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(read[i]);
    ASSERT_TRUE(read[i].starts_with(names[i]));
    std::istringstream fields(read[i].substr(names[i].size()));
    long long leaves = 0;
    std::string leavesWord;
    long long rate = 0;
    std::string rateWord;
    fields >> leaves >> leavesWord >> rate >> rateWord;
    EXPECT_EQ(leavesWord, "leaves,");
    EXPECT_GT(rate, 0);
    EXPECT_EQ(rateWord, "leaves/s");
    EXPECT_TRUE(fields.eof());
    sum += leaves;
  }
  EXPECT_EQ(sum, 4474704);
}

}  // namespace
