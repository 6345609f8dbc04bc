#include "app/Report.h"
#include "engine/core/Check.h"

#include <cstdio>
#include <memory>

#include "engine/backend/sdl/SdlPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Config.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/FolderResources.h"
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
}  // namespace

int RunReport(const Options& options) {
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

    const std::string recordPath = eng::Paths::Join(folder, kTrainingRecordFile);
    const RecordRead record = ReadTrainingRecord(recordPath);
    if (record.status == RecordRead::Status::Unreadable) {
        std::fprintf(stderr, "grinder-safety: --report: cannot read '%s'\n", recordPath.c_str());
        return 1;
    }
    if (record.status == RecordRead::Status::Missing)
        GS_LOG_HERE("no training record in '" + folder + "' yet");

    std::string text;
    if (options.reportFormat == "xapi")
        text = xapi::Statements(record.runs, config->GetOr(TrainingKey::kXapiBase, ""))
                   .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
               "\n";
    else
        text = TrainingReportHtml(record.runs, record.skipped, language);

    std::string error;
    if (!eng::AtomicFile::Write(options.report, text, error)) {
        std::fprintf(stderr, "grinder-safety: --report: %s\n", error.c_str());
        return 1;
    }
    size_t attempts = 0;
    for (const TrainingRun& run : record.runs)
        attempts += run.attempts.size();
    std::printf("grinder-safety: wrote %s (%zu runs, %zu attempts, %zu lines skipped)\n",
                options.report.c_str(), record.runs.size(), attempts, record.skipped);
    return 0;
}

}  // namespace app
