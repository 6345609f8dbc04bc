#pragma once
// Service and designer settings given on the command line (--set KEY=VALUE) or by a test:
// collector address, CA bundle, ad latency and fill, web-service host, partner address...
// Read-only once the run has started. Values may hold secrets (a collector key), so nothing
// here is ever written to the trace.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Keys the engine's services read. The game reads its own (web host, partner address).
namespace ConfigKey {
inline constexpr std::string_view kCaBundle = "http.ca-bundle";        // PEM file
inline constexpr std::string_view kCollector = "analytics.collector";  // https address
inline constexpr std::string_view kAnalyticsFile = "analytics.file";   // on / off
inline constexpr std::string_view kAdLatency = "ads.latency";          // seconds
inline constexpr std::string_view kAdFill = "ads.fill";  // always, never, alternate, random
inline constexpr std::string_view kAdCloseAfter = "ads.close-after";    // seconds, headless
inline constexpr std::string_view kAdVideoLength = "ads.video-length";  // seconds
inline constexpr std::string_view kWebServiceHost = "web.host";         // game services host
inline constexpr std::string_view kPartnerUrl = "partner.url";          // partner web address
}  // namespace ConfigKey

class Config {
  public:
    Config() = default;
    // Takes "KEY=VALUE" entries; a malformed one gets a log line and is skipped.
    static Config FromEntries(const std::vector<std::string>& entries);

    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetOr(std::string_view key, std::string_view fallback) const;
    // A number setting: absent gives `fallback`; a value that is not a finite number in
    // [min, max] gives a log line naming the key and `fallback`.
    double GetNumber(std::string_view key, double fallback, double min, double max) const;
    // "on"/"true"/"1" and "off"/"false"/"0"; anything else logs and gives `fallback`.
    bool GetFlag(std::string_view key, bool fallback) const;

    // The run's settings (empty when none were provided).
    static const Config& Current();

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace eng
