// What the match tests share: a port no other test holds, and a game window ready to play a
// match on it.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTcpServer>
#include <chrono>
#include <memory>

#include "ui/Unit1.h"

// A port that was free a moment ago: the system's choice for a listener that is closed again.
inline quint16 FreePort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  return probe.serverPort();
}

// A window shown offscreen that searches to depth, blinks without waiting and records its
// message boxes in messages.
inline std::unique_ptr<TForm1> MatchWindow(quint16 port, int depth, QStringList& messages) {
  auto form = std::make_unique<TForm1>();
  form->SetMessageBox([&messages](const QString& text) { messages << text; });
  form->SetBlinkStep(std::chrono::milliseconds(0));
  form->SetMatchPort(port);
  form->SpinEdit2->setValue(depth);
  form->show();
  return form;
}
