/*
 * Feeds addresses through curl's URL parser into the shared rules and sets the matching options on
 * an easy handle. InitCurl has to come before other curl use; Check is meant to pass before Apply,
 * which takes the URL as already judged.
 */
#include "engine/backend/curl/CurlPolicy.h"

#include <curl/curl.h>

#include <mutex>

namespace eng {

namespace {
struct Parts {
    std::string scheme, host;
};

bool Split(std::string_view url, Parts& out) {
    CURLU* u = curl_url();
    if (!u) return false;
    const std::string s(url);
    bool ok = curl_url_set(u, CURLUPART_URL, s.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    ok = ok && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        out.scheme = scheme;
        out.host = host;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}
}  // namespace

void HttpPolicy::InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HttpPolicy::Check(std::string_view url, std::string& why) {
    if (!CheckText(url, why)) return false;
    Parts p;
    if (!Split(url, p)) {
        why = "not a valid address";
        return false;
    }
    return CheckParts(url, p.scheme, p.host, why);
}

void HttpPolicy::Apply(CURL* curl, const HttpConfig& config, std::string_view url) {
    const bool https = url.substr(0, 8) == "https://";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http");
    // A redirect comes back as the response itself; its target has not been through Check.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!config.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, config.caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, config.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxBodyBytes));
    // Keeps curl from using signals for time-outs, which do not mix with a transfer on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "GrinderSafety/1.0");
    if (!https) curl_easy_setopt(curl, CURLOPT_PROXY, "");  // loopback: never via a proxy
}

}  // namespace eng
