#include "engine/thread_pool.h"

#include <algorithm>

namespace engine {

ThreadPool::ThreadPool(int threads) : size_(std::max(threads, 1)) {
  threads_.reserve(size_);
  for (int worker = 0; worker < size_; ++worker) {
    threads_.emplace_back([this, worker] { Work(worker); });
  }
  // Until a worker first waits, the scheduler may keep it queued behind this thread on its
  // core for a whole time slice, milliseconds; a sleeping worker wakes on an idle core.
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [this] { return waiting_ == Size(); });
}

ThreadPool::~ThreadPool() {
  Wait();
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  jobStarted_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void ThreadPool::Start(std::function<void(int)> job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
    running_ = Size();
    ++generation_;
  }
  jobStarted_.notify_all();
}

void ThreadPool::Wait() {
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [this] { return running_ == 0; });
}

void ThreadPool::Work(int worker) {
  std::uint64_t done = 0;
  std::unique_lock lock(mutex_);
  if (++waiting_ == Size()) {
    jobDone_.notify_all();
  }
  for (;;) {
    jobStarted_.wait(lock, [&] { return ending_ || generation_ != done; });
    if (ending_) {
      return;
    }
    done = generation_;
    lock.unlock();
    job_(worker);
    lock.lock();
    if (--running_ == 0) {
      jobDone_.notify_all();
    }
  }
}

}  // namespace engine
