#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>

#include "app/command_line.h"
#include "project_info.h"

namespace {

CommandLine Read(QStringList args) {
  args.prepend("reversi");
  return ReadCommandLine(args);
}

struct PlayCase {
  QStringList args;
  std::optional<quint16> port;
};

class Play : public testing::TestWithParam<PlayCase> {};

TEST_P(Play, StartsTheGameOnThePortGiven) {
  const CommandLine command = Read(GetParam().args);
  EXPECT_EQ(command.action, CommandLine::Action::kPlay) << command.text.toStdString();
  EXPECT_EQ(command.port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Play,
                         testing::Values(PlayCase{{}, std::nullopt}, PlayCase{{"--port", "1"}, 1},
                                         PlayCase{{"--port", "65535"}, 65535},
                                         PlayCase{{"--port=2000"}, 2000},
                                         PlayCase{{"--port", "01000"}, 1000},
                                         PlayCase{{"--port", "80", "--port", "8080"}, 8080}));

struct ErrorCase {
  QStringList args;
  QString message;
};

class BadArguments : public testing::TestWithParam<ErrorCase> {};

TEST_P(BadArguments, AreOneLineThatSaysWhatIsWrong) {
  const CommandLine command = Read(GetParam().args);
  EXPECT_EQ(command.action, CommandLine::Action::kUsageError);
  EXPECT_EQ(command.text, GetParam().message);
}

ErrorCase BadPort(const QString& text) {
  return {{"--port", text}, "--port must be a whole number from 1 to 65535, got '" + text + "'"};
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArguments,
    testing::Values(BadPort("0"), BadPort("65536"), BadPort("100000"), BadPort("-1"),
                    BadPort("+80"), BadPort(" 80"), BadPort("80 "), BadPort("0x50"), BadPort("1e3"),
                    BadPort("port"), BadPort(""), BadPort("٨٠"),
                    ErrorCase{{"--port"}, "Missing value after '--port'."},
                    ErrorCase{{"--bogus"}, "Unknown option 'bogus'."},
                    ErrorCase{{"game.txt"}, "unexpected argument 'game.txt'"}));

TEST(Help, ListsTheOptionsAndWinsOverTheirValues) {
  for (const QStringList& args :
       {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--port", "0", "--help"}}) {
    const CommandLine command = Read(args);
    EXPECT_EQ(command.action, CommandLine::Action::kShowHelp) << args.join(' ').toStdString();
    for (const char* option : {"--help", "--version", "--port <N>"}) {
      EXPECT_TRUE(command.text.contains(option)) << option;
    }
    EXPECT_TRUE(command.text.startsWith("Usage: reversi [options]\n"))
        << command.text.toStdString();
    EXPECT_TRUE(command.text.endsWith('\n'));
  }
}

TEST(Version, IsTheProgramAndTheProjectVersion) {
  for (const QStringList& args : {QStringList{"--version"}, QStringList{"-v"}}) {
    const CommandLine command = Read(args);
    EXPECT_EQ(command.action, CommandLine::Action::kShowVersion);
    EXPECT_EQ(command.text, QString("reversi %1\n").arg(project::kVersion));
  }
}

}  // namespace
