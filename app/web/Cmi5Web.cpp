// The cmi5 session's bridge to the page: the launch read from JavaScript, each post handed
// to the page's fetch() with the session's token and its answer brought back by number.

#include "app/web/Cmi5Web.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Config.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/LanguageNames.h"
#include "engine/platform/Services.h"
#include "game/training/TrainingRecord.h"

// The launch as cmi5.js read it (JSON), or null when the page was not launched by a
// learning system. The token is not in it.
EM_JS(char*, gs_cmi5_launch, (), {
    var text = Module.gsCmi5 && Module.gsCmi5.launch;
    if (!text) return 0;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(void, gs_cmi5_post, (int id, const char* body, int leaving),
      { Module.gsCmi5.post(id, UTF8ToString(body), !!leaving); });
EM_JS(void, gs_cmi5_closed, (), { Module.gsCmi5.closed(); });
// The frames have stopped: retries are polled from a timer of the page instead.
EM_JS(void, gs_cmi5_poll_after_end, (), { Module.gsCmi5.pollAfterEnd(); });

namespace {

struct Bridge {
    std::shared_ptr<cmi5::Session> session;
    std::map<int, std::function<void(int)>> waiting;
    int next = 1;
    bool over = false;  // the run ended: the return address may be followed
};

Bridge& TheBridge() {
    static Bridge* bridge = new Bridge();  // lives as long as the page
    return *bridge;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gs_cmi5_answered(int id, int status) {
    Bridge& b = TheBridge();
    auto it = b.waiting.find(id);
    if (it == b.waiting.end()) return;
    auto done = std::move(it->second);
    b.waiting.erase(it);
    done(status);
}

// The page is going away: "terminated", in a post that outlives it.
extern "C" EMSCRIPTEN_KEEPALIVE void gs_cmi5_leave() {
    if (auto& s = TheBridge().session) s->Terminate(true);
}

extern "C" EMSCRIPTEN_KEEPALIVE void gs_cmi5_poll() {
    if (auto& s = TheBridge().session) s->Poll();
}

// The page is hidden and may never come back: what waits goes now.
extern "C" EMSCRIPTEN_KEEPALIVE void gs_cmi5_flush() {
    if (auto& s = TheBridge().session) s->Flush();
}

namespace app::web {

void ApplyCmi5Preferences(Options& options, bool& sound) {
    char* text = gs_cmi5_launch();
    if (!text) return;
    const auto launch = nlohmann::json::parse(std::string(text), nullptr, false);
    std::free(text);
    const auto prefs =
        launch.is_object() ? launch.value("preferences", nlohmann::json()) : nlohmann::json();
    if (!prefs.is_object()) return;
    if (prefs.contains("languagePreference") && prefs["languagePreference"].is_string()) {
        std::vector<std::string> tags;
        std::stringstream list(prefs["languagePreference"].get<std::string>());
        for (std::string tag; std::getline(list, tag, ',');) {
            tag.erase(0, tag.find_first_not_of(' '));
            tag.erase(tag.find_last_not_of(' ') + 1);
            if (!eng::LanguageNames::FromLocale(tag).empty()) tags.push_back(tag);
        }
        if (!tags.empty() && options.systemLanguage.empty())
            options.systemLanguage = eng::LanguageNames::Pick(tags);
    }
    if (prefs.value("audioPreference", std::string()) == "off") sound = false;
}

void StartCmi5(eng::Engine& engine) {
    char* text = gs_cmi5_launch();
    if (!text) return;
    const std::string launchText = text;
    std::free(text);
    cmi5::SessionConfig config;
    std::string why;
    if (!cmi5::Launch::Read(nlohmann::json::parse(launchText, nullptr, false), config.launch,
                            why)) {
        GS_LOG_HERE("the learning system's launch cannot be used (" + why +
                    "); playing without it");
        return;
    }
    if (auto* settings = engine.Service<eng::Config>())
        config.base = settings->GetOr(TrainingKey::kXapiBase, "");
    config.send = [](std::string body, bool leaving, std::function<void(int)> done) {
        Bridge& b = TheBridge();
        const int id = b.next++;
        b.waiting[id] = std::move(done);
        gs_cmi5_post(id, body.c_str(), leaving ? 1 : 0);
    };
    config.now = [] { return eng::DeviceFacts::Current().Now(); };
    // The page's clock, not the game's: retries go on after the frames stop.
    config.seconds = [] { return emscripten_get_now() / 1000.0; };
    config.onClosed = [] {
        if (TheBridge().over) gs_cmi5_closed();
    };
    auto session = std::make_shared<cmi5::Session>(std::move(config));
    TheBridge().session = session;
    eng::ProvideService<cmi5::Session>(engine, session);
    if (TrainingRecord* record = engine.Service<TrainingRecord>()) {
        std::weak_ptr<cmi5::Session> weak = session;
        record->AddListener([weak](const TrainingRun& run, bool finished) {
            if (auto s = weak.lock()) s->RunChanged(run, finished);
        });
    }
    eng::TraceEvent("cmi5")
        .Add("event", "initialized")
        .Add("mode", cmi5::LaunchModeName(session->launch().mode))
        .Emit();
    session->Start();
}

void EndCmi5() {
    Bridge& b = TheBridge();
    b.over = true;
    if (!b.session) return;
    b.session->Terminate(false);
    if (!b.session->Closed()) gs_cmi5_poll_after_end();
}

}  // namespace app::web
