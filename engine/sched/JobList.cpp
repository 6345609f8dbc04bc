// The job list: all jobs on a pool of threads, or a few at a time on the caller's.

#include "engine/sched/JobList.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/Threads.h"

namespace eng {

void JobList::Add(std::function<void()> job, bool heavy) {
    // Heavy jobs go straight into the run order, light ones wait behind them until a run.
    if (heavy)
        jobs_.push_back(std::move(job));
    else
        light_.push_back(std::move(job));
}

void JobList::Order() {
    if (light_.empty()) return;
    // Jobs already started keep their places; what is added later runs after them.
    jobs_.insert(jobs_.end(), std::make_move_iterator(light_.begin()),
                 std::make_move_iterator(light_.end()));
    light_.clear();
}

void JobList::RunAll(unsigned threads) {
    Order();
    const size_t left = jobs_.size() - next_;
    std::atomic<size_t> next{next_};
    auto worker = [&] {
        for (size_t i = next++; i < jobs_.size(); i = next++)
            jobs_[i]();
    };
    std::vector<std::thread> pool;
    if (!kHaveThreads) threads = 1;
    for (unsigned t = 1; t < threads && t < left; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    next_ = jobs_.size();
}

bool JobList::RunSome(size_t count) {
    Order();
    count = std::max<size_t>(count, 1);
    for (size_t n = 0; n < count && next_ < jobs_.size(); ++n)
        jobs_[next_++]();
    return Done();
}

float JobList::Progress() const {
    if (Count() == 0) return 1.0f;
    return static_cast<float>(next_) / static_cast<float>(Count());
}

unsigned JobList::DefaultThreads() {
    if (!kHaveThreads) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

}  // namespace eng
