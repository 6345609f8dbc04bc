// The director's ad calls and the ad-policy web check: on each arrival at the loadout view the
// game services are asked whether to show an interstitial there. Body "1" shows the preloader
// and, 2 s later, an interstitial, unless grinding has started by then; anything else shows
// nothing.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Config.h"
#include "engine/platform/HttpClient.h"
#include "game/core/Director.h"
#include "game/shell/GoogleMobileAdsManager.h"

namespace {
constexpr std::string_view kAdCheckPath = "/gameservices/rizurivovide/ad.php";
constexpr float kInterstitialDelay = 2.0f;  // game seconds the preloader shows first
constexpr size_t kLoggedBodyBytes = 200;

// The host setting is a host name (https is used), or a base address with its scheme (a local
// test server on plain http).
std::string AdCheckUrl(std::string host) {
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.find("://") == std::string::npos) host = "https://" + host;
    return host + std::string(kAdCheckPath);
}

// The body as one readable log line: control and non-ASCII bytes escaped, cut after 200 bytes.
std::string LogSafe(std::string_view body) {
    std::string out;
    const std::string_view shown = body.substr(0, kLoggedBodyBytes);
    for (char ch : shown) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    if (body.size() > kLoggedBodyBytes) out += "...";
    return out;
}

// What an interstitial did, as the ad manager reports it to the director's requests.
void LogInterstitialEvent(InterstitialEvent event) {
    switch (event) {
        case InterstitialEvent::OPENED:
            eng::Log("Interstitial Shown");
            return;
        case InterstitialEvent::LOADED:
            eng::Log("Interstitial Loaded");
            return;
        case InterstitialEvent::CLOSED:
            eng::Log("Interstitial Closed");
            return;
        case InterstitialEvent::FAILED:
            eng::Log("Interstitial Failed");
            return;
    }
    eng::Log("Interstitial event " + std::to_string(static_cast<int>(event)));
}
}  // namespace

// ---- the ad manager -----------------------------------------------------------------------

void Director::RequestInterstitialAd(std::string_view who) {
    if (adService) {
        adService->RequestInterstitial();
    } else if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance()) {
        ads->RequestInterstitial();
    } else {
        eng::Log(std::string(who) + "(): no ad manager; no interstitial preloaded");
    }
}

void Director::ShowInterstitialAd(std::string_view who) {
    if (adService) {
        adService->ShowInterstitial(&LogInterstitialEvent);
    } else if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance()) {
        ads->ShowInterstitial(&LogInterstitialEvent);
    } else {
        eng::Log(std::string(who) + "(): no ad manager; no interstitial");
    }
}

eng::SceneObject* Director::Preloader() const {
    if (adService) return adService->Preloader();
    GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance();
    return ads ? ads->preloader.Get() : nullptr;
}

// ---- the web check ------------------------------------------------------------------------

eng::Sequence Director::WebResponse() {
    const std::string host =
        eng::Config::Current().GetOr(eng::ConfigKey::kWebServiceHost, std::string_view{});
    if (host.empty()) {
        if (!webHostMissingLogged) {
            webHostMissingLogged = true;
            GS_LOG_HERE("no web.host setting; no ad check this run");
        }
        co_return;
    }
    const uint64_t attemptsAtStart = attemptsStarted;

    eng::HttpResponse webURL = co_await eng::Http::Get(AdCheckUrl(host));
    // A failed request or a status other than success has no body.
    if (!webURL.body) {
        co_await eng::EndOfFrame{};
        co_return;
    }
    const std::string& body = *webURL.body;
    eng::Log("OUTPUT>>>> " + LogSafe(body));
    if (body == "0") {
        co_await eng::EndOfFrame{};
        co_return;
    }
    // Compared whole: "1" with a line break or spaces is not "1".
    if (body != "1") co_return;

    if (eng::SceneObject* preloader = Preloader()) preloader->SetShown(true);
    co_await eng::Seconds{kInterstitialDelay};
    // The ad is for the loadout view: once the player is grinding it would interrupt the work.
    if (attemptsStarted != attemptsAtStart || isGrinding) {
        GS_LOG_HERE("grinding has started; no interstitial");
        if (eng::SceneObject* preloader = Preloader()) preloader->SetShown(false);
        co_return;
    }
    ShowInterstitialAd(GS_CALLER);
}
