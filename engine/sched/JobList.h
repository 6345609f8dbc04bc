#pragma once
// Independent jobs made ready before a run starts (the art's pictures and sounds). On the
// desktop they run all at once on a few threads, or in the background (Start) while the
// frames go on; where a frame must not block and threads are dear (the browser), a front end
// runs a few of them each frame behind a progress bar and draws from the start. The jobs must
// not touch the scene, the log or the trace: each fills only its own result.

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace eng {

class JobList {
  public:
    JobList() = default;
    // Waits for jobs started in the background; those not yet started are not run.
    ~JobList();
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    // Heavy jobs are started first, so the longest does not start last. A job added while the
    // list runs in the background runs at once on the calling thread, uncounted.
    void Add(std::function<void()> job, bool heavy = false);

    // Every job not yet run, on up to `threads` threads (the calling one among them; only it
    // where there are no threads); returns when all are done.
    void RunAll(unsigned threads = DefaultThreads());
    // Up to `count` of the jobs not yet run, in order, on the calling thread (at least one
    // while any is left). True once all are done.
    bool RunSome(size_t count);
    // The jobs on up to `threads` threads of their own while the caller goes on; a build
    // without threads starts none (the caller steps them with RunSome). RunAll then waits,
    // lending the calling thread.
    void Start(unsigned threads = DefaultThreads());

    size_t Count() const { return jobs_.size() + light_.size(); }
    // Jobs taken by a runner so far, finished or not.
    size_t Claimed() const { return next_.load(std::memory_order_relaxed); }
    // Jobs finished so far; safe to ask while they run in the background.
    size_t Finished() const { return finished_.load(std::memory_order_acquire); }
    bool Done() const { return Finished() == Count(); }
    // The share of jobs done, 0 to 1 (1 for an empty list).
    float Progress() const;

    // The cores this process may use, from one to eight.
    static unsigned DefaultThreads();

  private:
    void Order();
    bool Claim(size_t& i);
    void Work();
    void Join();

    std::vector<std::function<void()>> jobs_, light_;
    std::atomic<size_t> next_{0};      // the next job to claim
    std::atomic<size_t> finished_{0};  // jobs run to their end
    std::atomic<bool> stop_{false};
    bool started_ = false;  // by Start, until RunAll has finished everything
    std::vector<std::thread> pool_;
};

}  // namespace eng
