#include "app/Report.h"
#include "engine/core/Check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Config.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/FolderResources.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Services.h"
#include "game/localization/Localization.h"
#include "game/training/TrainingRecord.h"
#include "game/training/TrainingReport.h"
#include "game/training/XapiStatements.h"

namespace app {

namespace {
// The stored settings, read only: a report never moves or rewrites them.
eng::SettingsStore::Map ReadSettings(const std::string& folder) {
    eng::SettingsStore::Map values;
    const std::string path = eng::Paths::Join(folder, "settings.json");
    std::string text, error, why;
    const auto status =
        eng::AtomicFile::Read(path, eng::FileSettingsStore::kMaxFileBytes, text, error);
    if (status == eng::AtomicFile::ReadStatus::Missing) return values;
    if (status != eng::AtomicFile::ReadStatus::Ok) {
        GS_LOG_HERE(error + "; the report is in English");
        return values;
    }
    if (!eng::FileSettingsStore::Parse(text, values, why)) {
        GS_LOG_HERE("'" + path + "' is not a settings file (" + why +
                    "); the report is in English");
        values.clear();
    }
    return values;
}

// When the report is made: --now when given (a fixed clock for tests), else the system's.
eng::LocalDateTime MadeAt(const Options& options) {
    if (!options.now.empty()) {
        std::string why;
        if (auto t = eng::LocalDateTime::Parse(options.now, &why)) return *t;
        GS_LOG_HERE("--now '" + options.now + "' is not a local date and time (" + why +
                    "); using the clock");
    }
    return eng::LocalDateTime::FromUnix(static_cast<int64_t>(std::time(nullptr)));
}

// ---- where the report goes --------------------------------------------------------------

namespace fs = std::filesystem;

// `path` is `folder` or lies under it (both absolute and normal).
bool Within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) return true;  // a trailing slash
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// A file this game wrote as a report: a page with its generator mark, its statements, or its
// table (its header row, in whichever of the game's languages it was written).
bool IsOwnReport(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.starts_with("<!DOCTYPE html>"))
        return head.find(kReportGenerator) != std::string::npos;
    if (head == "[]\n" || IsTrainingReportCsvHeader(head)) return true;
    return head.starts_with("[\n  {\n") &&
           head.find("\"platform\": \"Grinder Safety\"") != std::string::npos;
}

// Why the report may not be written to `output`; empty when it may. Never inside the data
// folder (the record, the settings), and never over a file that is not a report it wrote
// unless the trainer said so.
std::string OutputRefusal(const std::string& output, const std::string& folder, bool overwrite) {
    std::error_code ec, realError, dataError;
    const fs::path given = fs::absolute(output, ec).lexically_normal();
    const fs::path dataGiven = fs::absolute(folder, ec).lexically_normal();
    // Through every link, the output's own included.
    const fs::path real = fs::weakly_canonical(given, realError);
    const fs::path data = fs::weakly_canonical(dataGiven, dataError);
    if (Within(given, dataGiven) || (!realError && !dataError && Within(real, data)))
        return "'" + output + "' is inside the data folder '" + folder +
               "'; the report goes elsewhere";
    if (!fs::exists(given, ec)) return {};
    if (fs::is_directory(given, ec)) return "'" + output + "' is a folder";
    if (!overwrite && !IsOwnReport(given))
        return "'" + output +
               "' is not a report this game wrote; --overwrite lets the report replace it";
    return {};
}

// The report written as it is made, into a file of its own beside the output, and put in the
// output's place only when whole: a report cut short never replaces one that was there.
class ReportFile {
  public:
    explicit ReportFile(std::string path) : path_(std::move(path)) {
        static int count = 0;
        temp_ = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
        const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) file_ = ::fdopen(fd, "wb");
        if (!file_) {
            error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            temp_.clear();
        }
    }
    ~ReportFile() {
        if (file_) std::fclose(file_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void Put(std::string_view text) {
        if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size() &&
            error_.empty())
            error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
    }
    // Puts the whole report in place; false with Error() when it could not be.
    bool Commit() {
        if (!file_) return false;
        const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (error_.empty() && !(flushed && closed))
            error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
        if (!error_.empty()) return false;
        if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
            error_ = "cannot put the report at '" + path_ + "': " + std::strerror(errno);
            return false;
        }
        temp_.clear();
        return true;
    }
    const std::string& Error() const { return error_; }

  private:
    std::string path_, temp_, error_;
    std::FILE* file_ = nullptr;
};

// ---- the record, run by run ---------------------------------------------------------------

// What the first read keeps of each run: enough to order the runs and read each again, and
// the figures of the class overview, which the page shows before the first learner's runs are
// read again: a few dozen bytes a run however long the record.
struct RunEntry {
    int64_t start = 0;
    uint64_t offset = 0;
    uint32_t length = 0;
    uint32_t learner = 0;
    RunFigures figures;
};

struct RecordIndex {
    RecordScan scan;
    std::vector<RunEntry> runs;  // in the order played (by start; file order for ties)
    size_t learners = 0;
    size_t attempts = 0;
    std::optional<PlayedSpan> played;
};

RecordIndex IndexRecord(const std::string& path) {
    RecordIndex index;
    std::unordered_map<std::string, uint32_t> learnerIds;
    index.scan = ScanTrainingRecord(path, [&](TrainingRun&& run, const RunPlace& place) {
        auto [it, added] =
            learnerIds.emplace(run.learner, static_cast<uint32_t>(learnerIds.size()));
        index.learners += added ? 1 : 0;
        index.attempts += run.attempts.size();
        index.played = Widened(index.played, run);
        index.runs.push_back({run.start.unixSeconds, place.offset,
                              static_cast<uint32_t>(place.length), it->second, FiguresOf(run)});
    });
    std::stable_sort(index.runs.begin(), index.runs.end(),
                     [](const RunEntry& a, const RunEntry& b) { return a.start < b.start; });
    return index;
}

// A run the first read found, read again (the record only grows, so it is where it was).
std::optional<TrainingRun> ReadRun(eng::JsonLinesReader& reader, const RunEntry& entry) {
    std::string line, why;
    if (!reader.ReadAt(entry.offset, entry.length, line)) {
        GS_LOG_HERE(reader.Error());
        return std::nullopt;
    }
    std::optional<TrainingRun> run = TrainingRun::FromJsonLine(line, why);
    if (!run) GS_LOG_HERE("a run changed while the report was made (" + why + "); left out");
    return run;
}

// The runs learner by learner: the learners in the order they first played, each with their
// runs in the order played (indexes into index.runs).
std::vector<uint32_t> LearnerOrder(const RecordIndex& index) {
    std::vector<uint32_t> rank(index.learners, UINT32_MAX);
    uint32_t ranked = 0;
    for (const RunEntry& entry : index.runs)
        if (rank[entry.learner] == UINT32_MAX) rank[entry.learner] = ranked++;
    std::vector<uint32_t> order(index.runs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return rank[index.runs[a].learner] < rank[index.runs[b].learner];
    });
    return order;
}

// Calls `each` with the entries of one learner after another (a span of `order`).
template <class Each>
void ForEachLearner(const RecordIndex& index, const std::vector<uint32_t>& order, Each each) {
    for (size_t from = 0; from < order.size();) {
        const uint32_t learner = index.runs[order[from]].learner;
        size_t to = from;
        while (to < order.size() && index.runs[order[to]].learner == learner)
            ++to;
        each(order.data() + from, order.data() + to);
        from = to;
    }
}

// One learner's runs read again: only they are in memory.
std::vector<TrainingRun> ReadRuns(eng::JsonLinesReader& reader, const RecordIndex& index,
                                  const uint32_t* from, const uint32_t* to) {
    std::vector<TrainingRun> runs;
    for (; from != to; ++from)
        if (auto run = ReadRun(reader, index.runs[*from])) runs.push_back(std::move(*run));
    return runs;
}

// The page, one learner at a time. The class overview comes first, from the figures the first
// read kept; each row's name is read again from the learner's first run that still reads.
void WritePage(ReportFile& out, const RecordIndex& index, eng::JsonLinesReader& reader,
               const std::string& language, const eng::LocalDateTime& made) {
    const std::vector<uint32_t> order = LearnerOrder(index);
    out.Put(TrainingReportHead(index.scan.skipped, language, made, index.played, order.empty()));
    if (!order.empty()) {
        ForEachLearner(index, order, [&](const uint32_t* from, const uint32_t* to) {
            LearnerOverview row;
            bool named = false;
            for (const uint32_t* at = from; at != to; ++at) {
                const RunEntry& entry = index.runs[*at];
                if (!named)
                    if (auto run = ReadRun(reader, entry)) {
                        row.learner = run->learner;
                        named = true;
                    }
                row.Add(entry.figures);
            }
            // A learner none of whose runs reads again has no section either.
            if (named) out.Put(TrainingReportOverviewRow(row));
        });
        out.Put(TrainingReportOverviewEnd());
    }
    size_t number = 0;
    ForEachLearner(index, order, [&](const uint32_t* from, const uint32_t* to) {
        const std::vector<TrainingRun> runs = ReadRuns(reader, index, from, to);
        for (const LearnerSummary& summary : Summarize(runs))
            out.Put(TrainingReportSection(summary, ++number));
    });
    out.Put(TrainingReportEnd());
}

// The table, one learner at a time.
void WriteTable(ReportFile& out, const RecordIndex& index, eng::JsonLinesReader& reader) {
    out.Put(TrainingReportCsvHeader());
    ForEachLearner(index, LearnerOrder(index), [&](const uint32_t* from, const uint32_t* to) {
        const std::vector<TrainingRun> runs = ReadRuns(reader, index, from, to);
        for (const LearnerSummary& summary : Summarize(runs))
            out.Put(TrainingReportCsvRows(summary));
    });
}

// The statements, one run at a time, as one JSON array laid out as json::dump(2) lays it.
void WriteStatements(ReportFile& out, const RecordIndex& index, eng::JsonLinesReader& reader,
                     const std::string& base) {
    bool first = true;
    for (const RunEntry& entry : index.runs) {
        const std::optional<TrainingRun> run = ReadRun(reader, entry);
        if (!run) continue;
        for (const nlohmann::json& statement : xapi::StatementsOfRun(*run, base)) {
            std::string text =
                statement.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            std::string indented = first ? "[\n  " : ",\n  ";
            for (char c : text)
                indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
            out.Put(indented);
            first = false;
        }
    }
    out.Put(first ? "[]\n" : "\n]\n");
}
}  // namespace

int RunReport(const Options& options) {
    // A mistyped folder must not become a new, empty one that reports "0 runs".
    std::error_code ec;
    if (!options.dataDir.empty() && !fs::is_directory(options.dataDir, ec)) {
        std::fprintf(stderr, "grinder-safety: --report: no data folder '%s'\n",
                     options.dataDir.c_str());
        return 1;
    }
    const std::string folder = eng::Paths::DataFolder(options.dataDir);
    if (folder.empty()) {
        std::fprintf(stderr, "grinder-safety: --report: no data folder to read the record from\n");
        return 1;
    }

    eng::Engine engine;
    auto config = std::make_shared<eng::Config>(eng::Config::FromEntries(options.settings));
    engine.Provide<eng::Config>(config);
    eng::ProvideService<eng::SettingsStore>(
        engine, std::make_shared<eng::MemorySettingsStore>(ReadSettings(folder)));
    eng::ProvideService<eng::Resources>(engine, std::make_shared<eng::FolderResources>(
                                                    eng::Paths::AssetsFolder(options.assetsDir)));
    std::string language = eng::SettingsStore::Current().GetOr("Language", "English");
    if (LanguageTag(language).empty()) {
        GS_LOG_HERE("the stored language '" + eng::LogValue(language) +
                    "' is not one of the game's; the report is in English");
        language = "English";
    }
    Localization::currentLanguage() = language;
    // After the texts are there: a table of its own is known by its header, in any language.
    if (const std::string refusal = OutputRefusal(options.report, folder, options.reportOverwrite);
        !refusal.empty()) {
        std::fprintf(stderr, "grinder-safety: --report: %s\n", refusal.c_str());
        return 1;
    }

    const std::string recordPath = eng::Paths::Join(folder, kTrainingRecordFile);
    const RecordIndex index = IndexRecord(recordPath);
    if (index.scan.status == RecordScan::Status::Unreadable) {
        std::fprintf(stderr, "grinder-safety: --report: cannot read '%s'\n", recordPath.c_str());
        return 1;
    }
    if (index.scan.status == RecordScan::Status::Missing)
        GS_LOG_HERE("no training record in '" + folder + "' yet");

    eng::JsonLinesReader reader(recordPath);
    ReportFile out(options.report);
    if (options.reportFormat == "xapi")
        WriteStatements(out, index, reader,
                        xapi::CheckedBase(config->GetOr(TrainingKey::kXapiBase, "")));
    else if (options.reportFormat == "csv")
        WriteTable(out, index, reader);
    else
        WritePage(out, index, reader, language, MadeAt(options));
    if (!out.Commit()) {
        std::fprintf(stderr, "grinder-safety: --report: %s\n", out.Error().c_str());
        return 1;
    }
    std::printf("grinder-safety: wrote %s (%zu runs, %zu attempts, %zu lines skipped)\n",
                options.report.c_str(), index.runs.size(), index.attempts, index.scan.skipped);
    return 0;
}

}  // namespace app
