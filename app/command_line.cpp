#include "app/command_line.h"

#include <QCommandLineParser>

#include <cstdio>

#include "net/messages.h"
#include "project_info.h"

namespace {

constexpr quint16 kLowestPort = 1;
constexpr quint16 kHighestPort = 65535;

// A port as decimal digits only: no sign, no spaces, no other base.
std::optional<quint16> ReadPort(const QString& text) {
  if (text.isEmpty() || text.size() > 5) {
    return std::nullopt;
  }
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
  }
  const uint port = text.toUInt();
  if (port < kLowestPort || port > kHighestPort) {
    return std::nullopt;
  }
  return static_cast<quint16>(port);
}

// Qt's help names the program only when an application object exists; the game reads its
// command line before it makes one.
QString HelpText(const QCommandLineParser& parser, const QString& program) {
  const QString help = parser.helpText();
  return "Usage: " + program + " [options]" + help.mid(help.indexOf('\n'));
}

CommandLine Answer(CommandLine::Action action, QString text) {
  CommandLine command;
  command.action = action;
  command.text = std::move(text);
  return command;
}

}  // namespace

QStringList ArgumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments.append(QString::fromLocal8Bit(argv[i]));
  }
  return arguments;
}

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString("黑白棋 — %1.").arg(project::kDescription));
  const QCommandLineOption help({"h", "help"}, "Print this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Print the version and exit.");
  const QCommandLineOption port(
      "port",
      QString("The TCP port of a match, which the server listens on and the client connects "
              "to: %1 to %2 (default %3).")
          .arg(kLowestPort)
          .arg(kHighestPort)
          .arg(net::kMatchPort),
      "N");
  parser.addOptions({help, version, port});

  if (!parser.parse(arguments)) {
    return Answer(CommandLine::Action::kUsageError, parser.errorText());
  }
  if (parser.isSet(help)) {
    return Answer(CommandLine::Action::kShowHelp, HelpText(parser, arguments.value(0)));
  }
  if (parser.isSet(version)) {
    return Answer(CommandLine::Action::kShowVersion,
                  QString("reversi %1\n").arg(project::kVersion));
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Answer(CommandLine::Action::kUsageError,
                  QString("unexpected argument '%1'").arg(parser.positionalArguments().front()));
  }
  CommandLine command;
  if (parser.isSet(port)) {
    const QString text = parser.value(port);
    command.port = ReadPort(text);
    if (!command.port) {
      return Answer(CommandLine::Action::kUsageError,
                    QString("--port must be a whole number from %1 to %2, got '%3'")
                        .arg(kLowestPort)
                        .arg(kHighestPort)
                        .arg(text));
    }
  }
  return command;
}

int PrintCommandLineText(const CommandLine& command) {
  const bool error = command.action == CommandLine::Action::kUsageError;
  const QByteArray text = command.text.toLocal8Bit();
  std::fputs(text.constData(), error ? stderr : stdout);
  if (error) {
    std::fputc('\n', stderr);
  }
  return error ? kUsageError : 0;
}
