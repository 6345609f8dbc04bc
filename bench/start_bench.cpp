// Start-up of the game's window beside a bare program in the same run, each a fresh process
// under a virtual X server: the bare program opens the same 1280x720 GL ES 3 window, clears it
// and presents it. Per case it reports the whole process to its first presented frame (from
// just before the process is started: the real time per iteration) and the first presented
// frame from the program's own start (`first_frame_ms`), for the game with a cold art cache (a
// fresh data folder every time), with a warm one (a folder a run before filled), on all of the
// machine's cores and on two (taskset). Goals: the first presented frame at most 1.3x the bare
// program's, the whole process at most 1.6x. Beside them, the headless runner's peak resident
// memory over 600 frames of the start screen (goal: at most 40 MiB).
//
// Run without a display it starts itself again under xvfb-run, with LP_NUM_THREADS fixed (4
// unless set). `--bare` is the bare program itself.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"

namespace {

constexpr const char* kChildEnv = "GS_START_BENCH_CHILD";
constexpr int kWidth = 1280, kHeight = 720;

long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The floor: the window the game opens, cleared once and presented.
int Bare() {
    const long long begun = MonotonicNs();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(
        "start bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_SetSwapInterval(1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.09f, 0.08f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("start_times begun_ns %lld first_frame_ns %lld\n", begun, MonotonicNs());
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::filesystem::path Self() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// The game, beside the benchmarks' folder.
std::string Game() {
    return (Self().parent_path().parent_path() / "grinder-safety").string();
}

enum class Case { Bare, Cold, Warm };

struct Times {
    bool ok = false;
    double wholeMs = 0, firstFrameMs = 0;
};

// One process to its first frame; its exit is not waited for in the figures.
Times RunOnce(Case c, bool twoCores, const std::string& dataDir) {
    std::string cmd = twoCores ? "taskset -c 0,1 " : "";
    if (c == Case::Bare)
        cmd += "'" + Self().string() + "' --bare";
    else
        cmd += "'" + Game() + "' --frames 1 --screen " + std::to_string(kWidth) + "x" +
               std::to_string(kHeight) + " --start-times --data-dir '" + dataDir + "'";
    cmd += " 2>/dev/null";
    Times t;
    const long long spawned = MonotonicNs();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return t;
    char line[256];
    long long begun = 0, first = 0;
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "start_times begun_ns %lld first_frame_ns %lld", &begun, &first) == 2)
            t.ok = true;
    pclose(p);
    t.wholeMs = static_cast<double>(first - spawned) / 1e6;
    t.firstFrameMs = static_cast<double>(first - begun) / 1e6;
    return t;
}

std::string FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gs-start-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void BM_Start(benchmark::State& state, Case c, bool twoCores) {
    std::vector<std::string> folders;
    std::string warm;
    if (c == Case::Warm) {
        warm = FreshFolder();
        folders.push_back(warm);
        RunOnce(Case::Cold, twoCores, warm);  // fills the cache
    }
    double firstFrame = 0;
    int runs = 0;
    for (auto _ : state) {
        std::string dir = warm;
        if (c == Case::Cold) {
            dir = FreshFolder();
            folders.push_back(dir);
        }
        Times t = RunOnce(c, twoCores, dir);
        if (!t.ok) {
            state.SkipWithError("the program showed no frame");
            break;
        }
        state.SetIterationTime(t.wholeMs / 1e3);
        firstFrame += t.firstFrameMs;
        ++runs;
    }
    if (runs) state.counters["first_frame_ms"] = firstFrame / runs;
    for (const std::string& f : folders) {
        std::error_code ignored;
        std::filesystem::remove_all(f, ignored);
    }
}

// The headless runner's peak resident memory, from the kernel's count for that one child.
void BM_HeadlessMemory(benchmark::State& state) {
    const std::string headless = (Self().parent_path().parent_path() / "grinder-safety-headless");
    double mib = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execl(headless.c_str(), headless.c_str(), "--frames", "600",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless runner did not run");
            return;
        }
        mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    }
    state.counters["peak_mib"] = mib;
}

int UnderXvfb(int argc, char** argv) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "start_bench: no display and no xvfb-run; nothing measured\n");
        return 1;
    }
    std::string cmd =
        std::string(kChildEnv) + "=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' '" + Self().string() + "'";
    for (int i = 1; i < argc; ++i)
        cmd += std::string(" '") + argv[i] + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "4", 0);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--bare") == 0) return Bare();
    if (!std::getenv(kChildEnv) && !std::getenv("DISPLAY")) return UnderXvfb(argc, argv);
    std::vector<benchsupport::Ratio> ratios;
    for (bool two : {false, true}) {
        const std::string cores = two ? "2 cores" : "all cores";
        const std::string suffix = two ? "/2cores" : "";
        const std::string bare = "BM_Start/bare" + suffix;
        benchmark::RegisterBenchmark(bare.c_str(), BM_Start, Case::Bare, two)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (Case c : {Case::Cold, Case::Warm}) {
            const std::string n = c == Case::Cold ? "cold" : "warm";
            const std::string bench = "BM_Start/" + n + suffix;
            benchmark::RegisterBenchmark(bench.c_str(), BM_Start, c, two)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            // Manual time names its runs so.
            const std::string measured = bench + "/manual_time", floor = bare + "/manual_time";
            ratios.push_back({n + " cache, " + cores + ": first presented frame / bare", measured,
                              floor, 1.3, "first_frame_ms"});
            ratios.push_back({n + " cache, " + cores + ": whole process to frame 1 / bare",
                              measured, floor, 1.6, ""});
        }
    }
    benchmark::RegisterBenchmark("BM_HeadlessMemory", BM_HeadlessMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    const std::vector<benchsupport::Figure> figures = {
        {"headless peak memory, MiB", "BM_HeadlessMemory/iterations:1", "peak_mib", 40}};
    return benchsupport::RunBenchmarks(argc, argv, ratios, figures);
}
