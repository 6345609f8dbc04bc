// The trainer's report of a long record: a record of N one-attempt runs of N learners, reported
// as the page, as xAPI statements and as the table, each report in a child process of its own so
// that its peak memory (the counter "peak MiB") is its own. The record is read as a stream: the
// peak stays about the same from 10k runs to 100k, and 100k runs report in seconds.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllocCounter.h"
#include "app/Options.h"
#include "app/Report.h"
#include "engine/core/Log.h"
#include "game/training/TrainingRun.h"

namespace {

namespace fs = std::filesystem;

// A data folder with a record of `runs` runs, each of another learner, made once per size.
fs::path Record(int64_t runs) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("gs-report-bench-" + std::to_string(getpid()) + "-" + std::to_string(runs));
    if (fs::exists(dir / kTrainingRecordFile)) return dir;
    fs::create_directories(dir);
    std::ofstream out(dir / kTrainingRecordFile, std::ios::binary);
    TrainingRun run;
    run.language = "English";
    run.start = *eng::LocalDateTime::Parse("2024-03-04T09:00:00+01:00");
    run.end = run.start.PlusSeconds(180);
    run.playSeconds = 180;
    AttemptRecord a;
    a.start = run.start.PlusSeconds(20);
    a.end = a.start.PlusSeconds(10);
    a.seconds = 9.5;
    for (int i = 0; i <= static_cast<int>(LoadoutObjectType::Pose); ++i)
        a.choices.push_back({static_cast<LoadoutObjectType>(i), 0, "Leather apron"});
    a.judgements = {{4.06, {AccidentType::FACEBREAK, AccidentType::HANDBREAK}}};
    a.warnings = {{{AccidentType::FACEBREAK, AccidentType::HANDBREAK}, WarningAnswer::CarryOn}};
    a.outcome = AttemptOutcome::Accident;
    run.attempts = {a};
    char id[64];
    for (int64_t i = 0; i < runs; ++i) {
        std::snprintf(id, sizeof id, "%08llx-0000-4000-8000-000000000000",
                      static_cast<unsigned long long>(i));
        run.id = id;
        run.learner = std::string(id, 8) + "0123456789abcdef01234567";
        run.start = run.start.PlusSeconds(1);
        out << run.ToJsonLine() << '\n';
    }
    return dir;
}

// One report in a child process; its peak resident memory in MiB, or -1 when it failed.
double ReportInChild(const fs::path& data, const char* format) {
    const fs::path output = data / ".." / (data.filename().string() + "-out");
    const pid_t pid = ::fork();
    if (pid == 0) {
        eng::LogRouter::SetStderr(false);
        app::Options o;
        o.dataDir = data.string();
        o.assetsDir = std::string(GS_BENCH_SOURCE_DIR) + "/assets";
        o.report = output.string();
        o.reportFormat = format;
        o.reportOverwrite = true;
        std::fclose(stdout);
        ::_exit(app::RunReport(o));
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return -1;
    fs::remove(output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state, const char* format) {
    const fs::path data = Record(state.range(0));
    double peak = 0, seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        peak = ReportInChild(data, format);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (peak < 0) state.SkipWithError("the report failed");
    }
    state.counters["peak MiB"] = peak;
    state.counters["record MiB"] =
        static_cast<double>(fs::file_size(data / kTrainingRecordFile)) / (1 << 20);
    state.counters["us/run"] = seconds * 1e6 / static_cast<double>(state.iterations()) /
                               static_cast<double>(state.range(0));
}

void BM_ReportPage(benchmark::State& state) {
    Report(state, "html");
}
void BM_ReportStatements(benchmark::State& state) {
    Report(state, "xapi");
}
void BM_ReportTable(benchmark::State& state) {
    Report(state, "csv");
}
BENCHMARK(BM_ReportPage)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ReportStatements)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ReportTable)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const int result = benchsupport::RunBenchmarks(argc, argv);
    for (int64_t runs : {10000, 100000})
        fs::remove_all(fs::temp_directory_path() / ("gs-report-bench-" + std::to_string(getpid()) +
                                                    "-" + std::to_string(runs)));
    return result;
}
