#pragma once
// Independent jobs made ready before a run starts (the art's pictures and sounds). On the
// desktop they run all at once on a few threads; where a frame must not block and threads are
// dear (the browser), a front end runs a few of them each frame behind a progress bar and
// draws from the start. The jobs must not touch the scene, the log or the trace: each fills
// only its own result.

#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

class JobList {
  public:
    // Heavy jobs are started first, so the longest does not start last.
    void Add(std::function<void()> job, bool heavy = false);

    // Every job not yet run, on up to `threads` threads (the calling one among them; only it
    // where there are no threads); returns when all are done.
    void RunAll(unsigned threads = DefaultThreads());
    // Up to `count` of the jobs not yet run, in order, on the calling thread (at least one
    // while any is left). True once all are done.
    bool RunSome(size_t count);

    size_t Count() const { return jobs_.size() + light_.size(); }
    size_t Finished() const { return next_; }
    bool Done() const { return next_ == Count(); }
    // The share of jobs done, 0 to 1 (1 for an empty list).
    float Progress() const;

    // The machine's threads, from one to eight.
    static unsigned DefaultThreads();

  private:
    void Order();

    std::vector<std::function<void()>> jobs_, light_;
    size_t next_ = 0;
};

}  // namespace eng
