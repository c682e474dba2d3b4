#include <QApplication>

#include "app/command_line.h"
#include "app/utf8_locale.h"
#include "app/window_icon.h"
#include "project_info.h"
#include "sockets/bind_right.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  ChooseUtf8Locale();
  const CommandLine command = ReadCommandLine(ArgumentList(argc, argv));
  if (command.action != CommandLine::Action::kPlay) {
    return PrintCommandLineText(command);
  }
  // A copy told to play on another port never needs the right to bind the match's, and gives
  // it up before the toolkit starts its threads.
  if (command.port && !bind_right::RaisedFor(*command.port)) {
    bind_right::GiveUp();
  }
  QApplication app(argc, argv);
  // Wayland compositors find the window's desktop entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(project::kDesktopId);
  QApplication::setWindowIcon(WindowIcon());
  TForm1 Form1;
  if (command.port) {
    Form1.SetMatchPort(*command.port);
  }
  Form1.show();
  return app.exec();
}
