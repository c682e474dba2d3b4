#include <QApplication>

#include "app/command_line.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  const CommandLine command = ReadCommandLine(ArgumentList(argc, argv));
  if (command.action != CommandLine::Action::kPlay) {
    return PrintCommandLineText(command);
  }
  QApplication app(argc, argv);
  TForm1 Form1;
  if (command.port) {
    Form1.SetMatchPort(*command.port);
  }
  Form1.show();
  return app.exec();
}
