#include "sockets/bind_right.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "net/messages.h"

namespace bind_right {

namespace {

// The kernel's own interface, capget and capset on the calling thread, rather than libcap: the
// three operations on one bit need no library in a program that runs in secure-execution mode.
struct Sets {
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

constexpr unsigned kWord = CAP_NET_BIND_SERVICE / 32;
constexpr __u32 kBit = 1u << (CAP_NET_BIND_SERVICE % 32);

__user_cap_header_struct ThisThread() { return {_LINUX_CAPABILITY_VERSION_3, 0}; }

bool Read(Sets& sets) {
  __user_cap_header_struct header = ThisThread();
  return syscall(SYS_capget, &header, sets.data) == 0;
}

bool Write(const Sets& sets) {
  __user_cap_header_struct header = ThisThread();
  return syscall(SYS_capset, &header, sets.data) == 0;
}

// The word of the calling thread's sets that holds the right; all clear when they cannot be read.
__user_cap_data_struct Word() {
  Sets sets;
  return Read(sets) ? sets.data[kWord] : __user_cap_data_struct{};
}

// Rewrites the calling thread's sets with edit applied to the word that holds the right: a
// thread may raise its effective set within its permitted set, and only lower the latter.
template <typename Edit>
bool Rewrite(Edit edit) {
  Sets sets;
  if (!Read(sets)) {
    return false;
  }
  edit(sets.data[kWord]);
  return Write(sets);
}

void LowerEffective(__user_cap_data_struct& word) { word.effective &= ~kBit; }

}  // namespace

bool RaisedFor(std::uint16_t port) { return port == net::kMatchPort; }

bool Permitted() { return (Word().permitted & kBit) != 0; }

bool Effective() { return (Word().effective & kBit) != 0; }

// A thread that holds the right effective already, root's, keeps it so after the span.
BindSpan::BindSpan(std::uint16_t port) {
  raised_ = RaisedFor(port) && Permitted() && !Effective() &&
            Rewrite([](__user_cap_data_struct& word) { word.effective |= kBit; });
}

BindSpan::~BindSpan() {
  if (raised_) {
    Rewrite(LowerEffective);
  }
}

void GiveUp() {
  if (Permitted()) {
    Rewrite([](__user_cap_data_struct& word) {
      LowerEffective(word);
      word.permitted &= ~kBit;
    });
  }
}

}  // namespace bind_right
