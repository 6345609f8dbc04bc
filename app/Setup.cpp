#include "app/Setup.h"

#include <cstdlib>
#include <memory>

#include "app/PlatformServices.h"
#include "engine/backend/sdl/SdlDesktop.h"
#include "engine/backend/sdl/SdlPaths.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Config.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/FolderResources.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Services.h"
#include "engine/platform/SystemDeviceFacts.h"
#include "engine/render/SceneSystems.h"
#include "engine/sdk/AnalyticsClient.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScene.h"
#include "game/training/TrainingRecord.h"
#include "game/training/XapiDelivery.h"
#include "game/ui/KeyboardPlay.h"

namespace app {

namespace {
// Ad fill draws come from their own stream so that ad traffic never shifts the game's draws.
constexpr uint64_t kAdSeedSalt = 0x9e3779b97f4a7c15ULL;

// What every front end runs the game with; none of it may silently be an offline stand-in.
void ExpectServices(eng::Engine& engine) {
    using namespace eng;
    engine.ExpectService<Config>();
    engine.ExpectService<SettingsStore>();
    engine.ExpectService<DeviceFacts>();
    engine.ExpectService<Resources>();
    engine.ExpectService<HttpClient>();
    engine.ExpectService<Application>();
    engine.ExpectService<AdNetwork>();
    engine.ExpectService<Analytics>();
    engine.ExpectService<TrainingRecord>();
}

// A store credential: the --set setting, else the environment. Never logged.
std::string Credential(const eng::Config& config, std::string_view key, const char* variable) {
    if (auto given = config.Get(key)) return *given;
    const char* value = std::getenv(variable);
    return value ? value : "";
}
}  // namespace

void InstallServices(eng::Engine& engine, const Options& options) {
    using namespace eng;
    ExpectServices(engine);
    SetUpPlatform();
    auto config = std::make_shared<Config>(Config::FromEntries(options.settings));
    engine.Provide<Config>(config);

    // Headless runs start from a fresh machine unless given a folder: they must not read or
    // change the player's own settings.
    const std::string data =
        options.headless && options.dataDir.empty() ? "" : Paths::DataFolder(options.dataDir);
    if (data.empty())
        ProvideService<SettingsStore>(engine, std::make_shared<MemorySettingsStore>());
    else
        ProvideService<SettingsStore>(
            engine, std::make_shared<FileSettingsStore>(Paths::Join(data, "settings.json")));

    DeviceFactsConfig facts;
    facts.language = options.systemLanguage;
    if (facts.language.empty()) facts.preferredLocales = sdl::PreferredLocales();
    facts.seed = options.seed;
    if (!options.now.empty()) {
        std::string why;
        facts.start = LocalDateTime::Parse(options.now, &why);
        if (!facts.start)
            GS_LOG_HERE("--now '" + options.now + "' is not a local date and time (" + why +
                        "); using the clock");
    }
    auto device = std::make_shared<SystemDeviceFacts>(facts);
    ProvideService<DeviceFacts>(engine, device);

    ProvideService<Resources>(
        engine, std::make_shared<FolderResources>(Paths::AssetsFolder(options.assetsDir)));

    HttpConfig http;
    http.caBundle = config->GetOr(ConfigKey::kCaBundle, "");
    std::shared_ptr<HttpClient> httpClient = ProvidePlatformHttpClient(engine, http);

    // Headless runs record what they would open; only the window hands it to the browser.
    ProvideService<Application>(engine,
                                std::make_shared<DesktopApplication>(
                                    options.headless ? DesktopApplication::Browser()
                                                     : DesktopApplication::Browser(&sdl::OpenUrl)));

    SimulatedAdConfig ads;
    ads.latencySeconds = static_cast<float>(config->GetNumber(ConfigKey::kAdLatency, 0.5, 0, 600));
    if (auto fill = config->Get(ConfigKey::kAdFill); fill && !ParseAdFill(*fill, ads.fill))
        GS_LOG_HERE("ads.fill wants always, never, alternate or random, got '" + *fill +
                    "'; using always");
    ads.seed = device->Seed() ^ kAdSeedSalt;
    // Headless there is nobody to press the close control.
    ads.closeAfterSeconds = static_cast<float>(
        config->GetNumber(ConfigKey::kAdCloseAfter, options.headless ? 3.0 : -1.0, -1, 3600));
    ads.videoSeconds =
        static_cast<float>(config->GetNumber(ConfigKey::kAdVideoLength, 2.0, 0, 600));
    ProvideService<AdNetwork>(engine, std::make_shared<SimulatedAdNetwork>(ads));

    AnalyticsConfig analytics;
    analytics.dataFolder = data;
    analytics.fileSink = config->GetFlag(ConfigKey::kAnalyticsFile, true);
    analytics.collectorUrl = config->GetOr(ConfigKey::kCollector, "");
    // The collector's posts go out through the run's HTTP client, under its rules.
    auto client = std::make_shared<AnalyticsClient>(analytics, httpClient);
    ProvideService<Analytics>(engine, client);

    // The training record names the learner by the analytics client's random id unless the
    // trainer set a name; it is written only where the data folder is on disk.
    TrainingRecordConfig record;
    record.filePath = data.empty() ? "" : Paths::Join(data, kTrainingRecordFile);
    record.learnerName = config->GetOr(TrainingKey::kLearnerName, "");
    std::weak_ptr<AnalyticsClient> weakClient = client;
    record.learnerId = [weakClient] {
        auto c = weakClient.lock();
        return c ? c->EnsureClientId() : std::string();
    };
    // Statements delivered as they are made, when the trainer named a store.
    XapiDeliveryConfig xapi;
    xapi.endpoint = config->GetOr(TrainingKey::kXapiEndpoint, "");
    if (!xapi.endpoint.empty()) {
        xapi.key = Credential(*config, TrainingKey::kXapiKey, "GS_XAPI_KEY");
        xapi.secret = Credential(*config, TrainingKey::kXapiSecret, "GS_XAPI_SECRET");
        xapi.base = config->GetOr(TrainingKey::kXapiBase, "");
        xapi.dataFolder = data;
        auto delivery = std::make_shared<XapiDelivery>(std::move(xapi), httpClient);
        ProvideService<XapiDelivery>(engine, delivery);
        std::weak_ptr<XapiDelivery> weakDelivery = delivery;
        record.onChanged = [weakDelivery](const TrainingRun& run, bool finished) {
            if (auto d = weakDelivery.lock()) d->RunChanged(run, finished);
        };
    }
    ProvideService<TrainingRecord>(engine, std::make_shared<TrainingRecord>(std::move(record)));
}

void CloseTrainingRecord(eng::Engine& engine) {
    if (TrainingRecord* record = engine.Service<TrainingRecord>()) record->EndRun(RunEnd::Closed);
}

void BuildScene(eng::Engine& engine, const Options& options, SceneArt art) {
    eng::InstallSceneSystems(engine);
    eng::ui::InstallUiSystem(engine);
    scene::ArtStart start;
    start.behindSplash = art.behindSplash;
    start.pictures = art.pictures;
    // The cache lives in the data folder (none for a headless run without one).
    if (art.cached && !(options.headless && options.dataDir.empty()))
        if (const std::string data = eng::Paths::DataFolder(options.dataDir); !data.empty())
            start.cacheFolder = eng::Paths::Join(data, "cache/art");
    // The designer's scene, the ad manager (and its banner for the whole run) included.
    scene::BuildGameScene(engine, std::move(start));
    // A keyboard plays the loadout too (arrows, Enter); the phone build simply gets no keys.
    engine.scene().CreateObject("KeyboardPlay")->Add<KeyboardPlay>();
}

}  // namespace app
