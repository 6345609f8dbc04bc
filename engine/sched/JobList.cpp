// The job list: all jobs on a pool of threads, in the background, or a few at a time on the
// caller's. Every runner claims the next job from one counter, so each job runs once whoever
// takes it.

#include "engine/sched/JobList.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/core/Threads.h"

namespace eng {

JobList::~JobList() {
    stop_.store(true, std::memory_order_relaxed);
    Join();
}

void JobList::Add(std::function<void()> job, bool heavy) {
    if (started_) {
        // The running list is not touched under its workers (nor, alike, where it is stepped).
        job();
        return;
    }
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

bool JobList::Claim(size_t& i) {
    // Never past the end, so jobs added after a run still find their places.
    size_t n = next_.load(std::memory_order_relaxed);
    while (n < jobs_.size())
        if (next_.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) {
            i = n;
            return true;
        }
    return false;
}

void JobList::Work() {
    size_t i = 0;
    while (!stop_.load(std::memory_order_relaxed) && Claim(i)) {
        jobs_[i]();
        finished_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void JobList::Join() {
    for (std::thread& t : pool_)
        t.join();
    pool_.clear();
}

void JobList::Start(unsigned threads) {
    if (started_) return;
    started_ = true;
    Order();
    if (!kHaveThreads) return;
    const size_t left = jobs_.size() - std::min(jobs_.size(), next_.load());
    for (unsigned t = 0; t < threads && t < left; ++t)
        pool_.emplace_back([this] { Work(); });
}

void JobList::RunAll(unsigned threads) {
    if (pool_.empty()) {
        Order();
        if (!kHaveThreads) threads = 1;
        const size_t left = jobs_.size() - std::min(jobs_.size(), next_.load());
        for (unsigned t = 1; t < threads && t < left; ++t)
            pool_.emplace_back([this] { Work(); });
    }
    Work();
    Join();
    started_ = false;
}

bool JobList::RunSome(size_t count) {
    if (pool_.empty()) Order();
    count = std::max<size_t>(count, 1);
    size_t i = 0;
    for (size_t n = 0; n < count && Claim(i); ++n) {
        jobs_[i]();
        finished_.fetch_add(1, std::memory_order_acq_rel);
    }
    return Done();
}

float JobList::Progress() const {
    if (Count() == 0) return 1.0f;
    return static_cast<float>(Finished()) / static_cast<float>(Count());
}

unsigned JobList::DefaultThreads() {
    if (!kHaveThreads) return 1;
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The cores this process may run on (taskset, a container's share), not the machine's.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::clamp(cores, 1u, 8u);
}

}  // namespace eng
