// The right to bind the match's port: raised for that port alone, on the calling thread alone,
// and given up for good.
#include "sockets/bind_right.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

TEST(BindRight, IsRaisedForTheMatchPortAlone) {
  EXPECT_TRUE(bind_right::RaisedFor(1000));
  for (const std::uint16_t port : {0, 1, 80, 443, 999, 1001, 1023, 1024, 5000, 65535}) {
    EXPECT_FALSE(bind_right::RaisedFor(port)) << port;
  }
}

// A thread that holds the right permitted, not effective, as a program with the file capability
// starts: root's threads hold it effective too, and lower it here.
void LowerEffective() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
  data[CAP_NET_BIND_SERVICE / 32].effective &= ~(1u << (CAP_NET_BIND_SERVICE % 32));
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

// A span that ends at once, as the one around a bind of the match's port does.
void BindOnce() { const bind_right::BindSpan span(1000); }

// Each case runs on a thread of its own, since it changes that thread's sets.
template <typename Case>
void OnAThread(Case run) {
  std::thread(run).join();
}

class PermittedRight : public testing::Test {
 protected:
  void SetUp() override {
    if (!bind_right::Permitted()) {
      GTEST_SKIP() << "this process holds no right to bind ports below 1024";
    }
  }
};

TEST_F(PermittedRight, IsEffectiveOnlyWithinASpanForTheMatchPort) {
  const bool effectiveHere = bind_right::Effective();
  OnAThread([] {
    LowerEffective();
    {
      const bind_right::BindSpan span(999);
      EXPECT_FALSE(bind_right::Effective());
    }
    {
      const bind_right::BindSpan span(1000);
      EXPECT_TRUE(bind_right::Effective());
      OnAThread([] { EXPECT_TRUE(bind_right::Effective()) << "inherited at its start"; });
    }
    EXPECT_FALSE(bind_right::Effective());
    EXPECT_TRUE(bind_right::Permitted());
  });
  EXPECT_EQ(bind_right::Effective(), effectiveHere) << "another thread's span reached this one";
}

TEST_F(PermittedRight, StaysEffectiveAfterASpanWhereItWasBefore) {
  if (!bind_right::Effective()) {
    GTEST_SKIP() << "this process holds the right permitted only";
  }
  OnAThread([] {
    BindOnce();
    EXPECT_TRUE(bind_right::Effective());
  });
}

TEST_F(PermittedRight, GivenUpOnOneThreadIsGoneThereAndInItsLaterThreads) {
  OnAThread([] {
    bind_right::GiveUp();
    EXPECT_FALSE(bind_right::Permitted());
    EXPECT_FALSE(bind_right::Effective());
    BindOnce();
    EXPECT_FALSE(bind_right::Effective());
    OnAThread([] { EXPECT_FALSE(bind_right::Permitted()); });
  });
  EXPECT_TRUE(bind_right::Permitted()) << "per thread: the others keep it";
}

}  // namespace
