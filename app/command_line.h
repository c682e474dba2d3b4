// The command line of reversi: --help, --version and --port, read with QCommandLineParser.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

struct CommandLine {
  enum class Action { kPlay, kShowHelp, kShowVersion, kUsageError };
  Action action = Action::kPlay;
  // The match's port from --port; without it the window keeps its own.
  std::optional<quint16> port;
  // What to print instead of playing: the help or the version, each ending in a line break, or
  // the error, one line without it.
  QString text;
};

// Exit status for a bad command line.
inline constexpr int kUsageError = 2;

// main's arguments as texts.
QStringList ArgumentList(int argc, char** argv);

// Reads the arguments, the program's name first. Needs no application object, so that help,
// version and errors need no display.
CommandLine ReadCommandLine(const QStringList& arguments);

// Prints a command line's text, help and version on standard output and an error on standard
// error, and returns the exit status.
int PrintCommandLineText(const CommandLine& command);
