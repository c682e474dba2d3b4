// The server button of a copy that may not listen on a port below 1024, as an ordinary user's
// copy where the right to bind the match's port could not be given. The process gives up that
// right first, root's too, which is why these cases have a program of their own.
#include <QFile>
#include <QTest>
#include <vector>

#include "sockets/bind_right.h"
#include "tests/window_fixture.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The first port that Linux lets every program listen on.
int FirstUnprivilegedPort() {
  QFile file("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 1024;
}

struct Refusal {
  quint16 port;
  bool advised;  // to start both copies with --port
};

class RefusedPort : public WindowTest, public testing::WithParamInterface<Refusal> {
 protected:
  static void SetUpTestSuite() { bind_right::GiveUp(); }
};

TEST_P(RefusedPort, NamesTheReasonAndForTheMatchPortWhatToDo) {
  const Refusal refusal = GetParam();
  if (refusal.port >= FirstUnprivilegedPort()) {
    GTEST_SKIP() << "this machine lets every program listen on port " << refusal.port;
  }
  const QString caption = Caption();
  form->SetMatchPort(refusal.port);
  QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1);
  const QStringList lines = messages[0].split('\n');
  EXPECT_TRUE(lines[0].startsWith(Text("權限被拒絕：這個通訊埠需要系統管理員權限 (")))
      << lines[0].toStdString();
  if (refusal.advised) {
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains("--port")) << lines[1].toStdString();
  } else {
    EXPECT_EQ(lines.size(), 1) << messages[0].toStdString();
  }
  EXPECT_EQ(Caption(), caption);
}

INSTANTIATE_TEST_SUITE_P(Ports, RefusedPort,
                         testing::ValuesIn(std::vector<Refusal>{
                             {1000, true}, {999, false}, {80, false}, {1, false}}));

}  // namespace
