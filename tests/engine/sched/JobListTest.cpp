// The job list: every job runs exactly once whether all at once on threads or a few a frame,
// heavy ones first, with the progress a splash shows.

#include "engine/sched/JobList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

TEST(JobList, AFewAFrameRunInOrderHeavyFirstWithProgress) {
    eng::JobList list;
    std::vector<std::string> ran;
    for (const char* name : {"flag", "apron", "splash", "glove", "loop"}) {
        const std::string n = name;
        list.Add([&ran, n] { ran.push_back(n); }, n == "splash" || n == "loop");
    }
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_FLOAT_EQ(list.Progress(), 0.0f);
    struct Frame {
        size_t count;
        bool done;
        size_t finished;
    } frames[] = {{2, false, 2}, {0, false, 3}, {1, false, 4}, {5, true, 5}, {3, true, 5}};
    for (const Frame& f : frames) {
        EXPECT_EQ(list.RunSome(f.count), f.done);
        EXPECT_EQ(list.Finished(), f.finished);
        EXPECT_FLOAT_EQ(list.Progress(), static_cast<float>(f.finished) / 5.0f);
    }
    EXPECT_TRUE(list.Done());
    EXPECT_EQ(ran, (std::vector<std::string>{"splash", "loop", "flag", "apron", "glove"}));
}

TEST(JobList, AllAtOnceRunsEachJobOnceOnAnyNumberOfThreads) {
    for (unsigned threads : {1u, 2u, 8u, 64u}) {
        SCOPED_TRACE(threads);
        eng::JobList list;
        std::vector<std::atomic<int>> runs(200);
        for (size_t i = 0; i < runs.size(); ++i)
            list.Add([&runs, i] { runs[i]++; }, i % 7 == 0);
        // A splash may start it a few a frame and then finish the rest at once.
        list.RunSome(3);
        list.RunAll(threads);
        EXPECT_TRUE(list.Done());
        EXPECT_FLOAT_EQ(list.Progress(), 1.0f);
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << i;
        list.RunAll(threads);  // nothing is left to run twice
        list.RunSome(10);
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << i;
    }
}

// In the background the frames go on; RunAll then waits (lending its thread), and a job added
// meanwhile runs at once, uncounted.
TEST(JobList, InTheBackgroundEachJobRunsOnceWhileTheCallerGoesOn) {
    for (unsigned threads : {1u, 3u, 16u}) {
        SCOPED_TRACE(threads);
        eng::JobList list;
        std::vector<std::atomic<int>> runs(120);
        for (size_t i = 0; i < runs.size(); ++i)
            list.Add([&runs, i] { runs[i]++; }, i % 5 == 0);
        list.Start(threads);
        size_t seen = 0;
        while (!list.Done()) {
            const size_t now = list.Finished();
            EXPECT_GE(now, seen);  // progress only moves on
            seen = now;
            list.RunSome(1);  // a frame may lend a hand too
        }
        int late = 0;
        list.Add([&late] { ++late; });
        EXPECT_EQ(late, 1);
        list.RunAll(threads);
        EXPECT_EQ(list.Finished(), runs.size());
        EXPECT_FLOAT_EQ(list.Progress(), 1.0f);
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << i;
    }
}

// Jobs added after a run find their places (a claim never runs past the end).
TEST(JobList, JobsAddedAfterARunAreRunByTheNext) {
    eng::JobList list;
    int a = 0, b = 0;
    list.Add([&a] { ++a; });
    list.RunAll(4);
    list.Add([&b] { ++b; });
    EXPECT_FALSE(list.Done());
    EXPECT_TRUE(list.RunSome(1));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(JobList, AnEmptyListIsDone) {
    eng::JobList list;
    EXPECT_TRUE(list.Done());
    EXPECT_TRUE(list.RunSome(1));
    EXPECT_FLOAT_EQ(list.Progress(), 1.0f);
    list.RunAll();
    EXPECT_GE(eng::JobList::DefaultThreads(), 1u);
    EXPECT_LE(eng::JobList::DefaultThreads(), 8u);
}

}  // namespace
