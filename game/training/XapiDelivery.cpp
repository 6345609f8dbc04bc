// Live xAPI delivery: the record's new statements into the collector queue, and the store's
// protocol (the body, the headers, what its answers mean).

#include "game/training/XapiDelivery.h"

#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/Paths.h"
#include "game/training/XapiStatements.h"

namespace {

// Maps the store's answer for a batch of `count` statements to the queue's verdict. The tests go
// from single codes to ranges, so their order matters. With 20 statements a 400 gives Split; once
// a statement is sent alone, the same 400 gives Refused.
eng::PostAnswer StoreAnswer(const eng::HttpResponse& r, size_t count) {
    using eng::PostVerdict;
    if (r.ok) return {PostVerdict::Accepted, {}};
    // The store has a statement of that id already: it was delivered before.
    if (r.status == 409) return {PostVerdict::Accepted, {}};
    // The fault is in the settings, not in the statements, so this is Failed and carries a text.
    // Moved below the 4xx range test it would become Refused, and good statements would be set
    // aside.
    if (r.status == 401 || r.status == 403)
        return {PostVerdict::Failed, "the store refused the credentials (HTTP status " +
                                         std::to_string(r.status) +
                                         "); check xapi.key and "
                                         "xapi.secret"};
    // One statement it will not take spoils the batch: find it.
    if (r.status == 400 || r.status == 413)
        return {count > 1 ? PostVerdict::Split : PostVerdict::Refused, {}};
    // Other client errors, such as 404, are Refused whatever the count. 408 (timeout) and 429 (too
    // many requests) can pass with time, so they fall through to Failed with server errors such as
    // 503.
    if (r.status >= 400 && r.status <= 499 && r.status != 408 && r.status != 429)
        return {PostVerdict::Refused, {}};
    return {PostVerdict::Failed, {}};
}

}  // namespace

std::string XapiDelivery::StatementsUrl(const std::string& endpoint) {
    std::string url = endpoint;
    if (url.empty() || url.back() != '/') url += '/';
    return url + "statements";
}

// Base64 by hand: each three bytes become four characters of six bits. Key "a" and secret "b" make
// "a:b", which gives "Basic YTpi".
std::string XapiDelivery::BasicAuthorization(const std::string& key, const std::string& secret) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string in = key + ":" + secret;
    std::string out = "Basic ";
    size_t i = 0;
    // Written as `i + 2 <` because `in.size() - 2` would wrap around for an input of one byte.
    for (; i + 2 < in.size(); i += 3) {
        // The casts matter where char is signed: a byte above 0x7F would be sign-extended and
        // overwrite the bits of its neighbours.
        const uint32_t v = (static_cast<uint8_t>(in[i]) << 16) |
                           (static_cast<uint8_t>(in[i + 1]) << 8) | static_cast<uint8_t>(in[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += kAlphabet[(v >> k) & 63];
    }
    // One byte left gives two characters and "==", two give three and "=": ":" becomes "Og==",
    // "a:" becomes "YTo=".
    if (const size_t left = in.size() - i; left > 0) {
        uint32_t v = static_cast<uint8_t>(in[i]) << 16;
        if (left == 2) v |= static_cast<uint8_t>(in[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Each early return leaves `queue_` null and `sending_` false, and the other methods then do
// nothing.
XapiDelivery::XapiDelivery(XapiDeliveryConfig config, std::shared_ptr<eng::HttpClient> http)
    : config_(std::move(config)) {
    if (config_.endpoint.empty()) return;
    std::string why;
    const std::string url = StatementsUrl(config_.endpoint);
    if (!http) {
        GS_LOG_HERE("no HTTP client; statements are not sent");
        return;
    }
    if (!http->Allows(url, why)) {
        // The address may carry a key: name the rule, not the address.
        GS_LOG_HERE("xapi.endpoint refused (" + why + "); statements are not sent");
        return;
    }
    eng::AnalyticsConfig q;
    q.dataFolder = config_.dataFolder;
    q.fileSink = false;
    q.traceSink = false;
    q.collectorUrl = url;
    q.batchMax = config_.batchMax;
    q.flushDelaySeconds = config_.flushDelaySeconds;
    q.backoffFirstSeconds = config_.backoffFirstSeconds;
    q.backoffMaxSeconds = config_.backoffMaxSeconds;
    q.protocol.logPrefix = "xAPI: ";
    q.protocol.name = "learning record store";
    q.protocol.noun = "statements";
    q.protocol.queueName = kQueueName;
    q.protocol.needsClientId = false;
    q.protocol.headers = {{"X-Experience-API-Version", kVersion}};
    // One of the two is enough: a key with an empty secret is sent as "key:".
    if (!config_.key.empty() || !config_.secret.empty())
        q.protocol.headers.push_back(
            {"Authorization", BasicAuthorization(config_.key, config_.secret)});
    // The lines are joined unparsed, since RunChanged queued each as a complete JSON object.
    q.protocol.body = [](const std::vector<const std::string*>& lines) {
        std::string body = "[";
        for (size_t i = 0; i < lines.size(); ++i)
            body += (i ? "," : "") + *lines[i];
        return body + "]";
    };
    q.protocol.classify = StoreAnswer;
    const std::string setAside =
        config_.dataFolder.empty() ? "" : eng::Paths::Join(config_.dataFolder, kSetAsideName);
    q.protocol.setAside = [setAside](const std::string& line, const std::string& why) {
        // Parsing without exceptions: a broken line is logged with the id "?" and still set aside.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string id = j.is_object() && j.contains("id") && j["id"].is_string()
                                   ? j["id"].get<std::string>()
                                   : "?";
        std::string error;
        if (setAside.empty()) {
            GS_LOG_HERE("the store refused statement " + id + " (" + why +
                        "); dropped it (no data folder to set it aside in)");
        } else if (eng::JsonLinesFile::Append(setAside, line, error)) {
            GS_LOG_HERE("the store refused statement " + id + " (" + why + "); set aside in '" +
                        setAside + "'");
        } else {
            GS_LOG_HERE("the store refused statement " + id + " (" + why +
                        "); it could not be set aside: " + error);
        }
    };
    queue_ = std::make_unique<eng::AnalyticsClient>(std::move(q), std::move(http));
    sending_ = true;
}

// May be called after any change: the run's statements are all built again, and `queued_` lets
// through only new ids. A statement once queued is therefore final; later changes under the same
// id are not sent.
void XapiDelivery::RunChanged(const TrainingRun& run, bool finished) {
    if (!queue_) return;
    const nlohmann::json statements = xapi::Statements({run}, config_.base);
    for (const nlohmann::json& s : statements) {
        // The course is completed when the run ends, with its play time.
        if (!finished && s["verb"]["id"] == xapi::kCompleted) continue;
        // Noted only after the `finished` test. Noting a held-back "completed" earlier would keep
        // it from being queued at the end of the run.
        const std::string id = s["id"].get<std::string>();
        if (!queued_.insert(id).second) continue;
        // Dumped without indentation to stay on one line, as the queue file needs. Invalid UTF-8
        // is replaced; the default handler would throw.
        queue_->Enqueue(s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

void XapiDelivery::Poll() {
    if (queue_) queue_->Poll();
}

bool XapiDelivery::WaitWritten(std::chrono::milliseconds timeout) {
    return !queue_ || queue_->WaitWritten(timeout);
}
