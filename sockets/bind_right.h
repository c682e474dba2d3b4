// The right to listen on the match's port, which lies below 1024, where Linux lets only root
// listen. The installed programs hold it as a file capability, cap_net_bind_service, permitted
// only: a thread makes it effective just around the one bind of the match's port, and a program
// that will not listen on that port again gives it up for good.
#pragma once

#include <cstdint>

namespace bind_right {

// The right serves the match's port alone: every other port is bound, or refused, as for any
// program.
bool RaisedFor(std::uint16_t port);

// While it lives, the calling thread holds the right effective, when port is one it is raised
// for and the thread holds it permitted; otherwise it changes nothing. Threads started meanwhile
// would inherit it: the span covers one bind and nothing else.
class BindSpan {
 public:
  explicit BindSpan(std::uint16_t port);
  ~BindSpan();
  BindSpan(const BindSpan&) = delete;
  BindSpan& operator=(const BindSpan&) = delete;

 private:
  bool raised_ = false;
};

// Takes the right out of the calling thread's permitted and effective sets, so that it can
// never be raised again there. Linux keeps capabilities per thread: threads started earlier
// keep theirs, so a program gives it up before it starts any.
void GiveUp();

// Whether the calling thread holds the right permitted, and effective.
bool Permitted();
bool Effective();

}  // namespace bind_right
