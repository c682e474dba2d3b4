// A crew of worker threads, started once and kept from search to search, so that a short
// search costs no thread start. Each search hands all the workers one job, which each runs
// until the job has no more work for it, and waits until every worker has come back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // Starts threads workers, at least one, and returns once each sleeps waiting for a job.
  explicit ThreadPool(int threads);
  // Waits for the job under way, then ends and joins the workers.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Size() const { return size_; }

  // Runs job(worker) on every worker, worker from 0 to Size() − 1, and returns at once. The
  // job of the previous Start must have been waited for.
  void Start(std::function<void(int)> job);
  // Returns once every worker has returned from the job of the last Start.
  void Wait();

 private:
  void Work(int worker);

  // Fixed before the first worker starts: the workers read it while threads_ still grows.
  const int size_;
  std::mutex mutex_;
  std::condition_variable jobStarted_;
  std::condition_variable jobDone_;
  std::function<void(int)> job_;
  std::uint64_t generation_ = 0;  // how many jobs were started
  int running_ = 0;               // workers still in the job
  int waiting_ = 0;               // workers that have come to wait for jobs
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
