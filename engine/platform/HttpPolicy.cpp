// The request rules that hold whatever transport carries the request.

#include "engine/platform/HttpPolicy.h"

#include <arpa/inet.h>

#include "engine/core/Trace.h"
#include "engine/platform/HttpClient.h"

namespace eng {

std::string HttpPolicy::Redact(std::string_view url) {
    std::string s(url);
    size_t scheme = s.find("://");
    size_t authStart = scheme == std::string::npos ? 0 : scheme + 3;
    // Query and fragment go before the path is looked for, so a `/` or `@` inside them cannot be
    // mistaken for part of the host.
    size_t cut = s.find_first_of("?#", authStart);
    if (cut != std::string::npos) s.resize(cut);
    size_t pathStart = s.find('/', authStart);
    // Searching backwards from the path finds the last `@` of the user info, so an earlier one
    // inside a password goes too; an `@` in the path stays.
    size_t at = s.rfind('@', pathStart == std::string::npos ? s.size() : pathStart);
    if (at != std::string::npos && at >= authStart) s.erase(authStart, at + 1 - authStart);
    return s;
}

bool HttpPolicy::CheckText(std::string_view url, std::string& why) {
    if (url.size() > kMaxUrlBytes) {
        why = "address too long";
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            why = "white space or control character in the address";
            return false;
        }
    }
    return true;
}

bool HttpPolicy::CheckParts(std::string_view url, const std::string& scheme,
                            const std::string& host, std::string& why) {
    // The parser lower-cases the scheme; the raw text must agree with it.
    if (url.substr(0, scheme.size() + 3) != scheme + "://") {
        why = "not a valid address";
        return false;
    }
    if (scheme == "https") return true;
    if (scheme == "http" && IsLoopbackHost(host)) return true;
    why = scheme == "http" ? "plain http is only allowed to a loopback address"
                           : "scheme '" + scheme + "' is not allowed";
    return false;
}

bool HttpPolicy::IsLoopbackHost(std::string host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

void HttpPolicy::Finish(HttpResponse& r, long status, bool tooLarge,
                        const std::string& transportError, std::string body, size_t maxBodyBytes) {
    r.status = status;
    // The order decides which reason is reported: size, then transport, then status. A failure
    // leaves `ok` and `body` untouched, so the caller must pass in a fresh response.
    if (tooLarge) {
        r.error = "answer larger than " + std::to_string(maxBodyBytes) + " bytes";
    } else if (!transportError.empty()) {
        r.error = transportError;
    } else if (status < 200 || status > 299) {
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.ok = true;
        r.body = std::move(body);
    }
}

bool HttpPolicy::CheckHeaderLines(std::string_view contentType, const HttpHeaders& headers,
                                  std::string& why) {
    auto clean = [](std::string_view text) {
        // Carriage return and line feed fall in this range, and so does tab, while bytes from 0x80
        // up pass.
        for (unsigned char c : text)
            if (c < 0x20 || c == 0x7f) return false;
        return true;
    };
    if (!clean(contentType)) {
        why = "control character in the content type";
        return false;
    }
    for (const auto& [name, value] : headers)
        if (name.empty() || name.find(':') != std::string::npos || !clean(name) || !clean(value)) {
            why = "a bad header line (" + name.substr(0, 40) + ")";
            return false;
        }
    return true;
}

void HttpPolicy::TraceDone(std::string_view url, const HttpResponse& r) {
    TraceEvent t("http");
    t.Add("event", "done").Add("url", Redact(url)).Add("ok", r.ok);
    t.Add("status", static_cast<int64_t>(r.status));
    // Only the size of the body is traced, not its content.
    if (r.body) t.Add("bytes", static_cast<int64_t>(r.body->size()));
    if (!r.ok) t.Add("error", r.error);
    t.Emit();
}

}  // namespace eng
