#pragma once
// The rules every outgoing request follows: https only (plain http only to a loopback
// address, for tests), certificate and host checks on, time-outs, no redirects, capped bodies.
// The limits live here; the checks that need the transport's own address parser, and the
// transport options, are the libcurl backend's (engine/backend/curl/CurlPolicy.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct HttpConfig {
    std::string caBundle;  // PEM file of trusted roots; empty: the system's
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = size_t{64} * 1024;  // a larger answer fails
};

namespace HttpPolicy {
// The URL without user info, query or fragment, fit for the trace and the log.
std::string Redact(std::string_view url);
inline constexpr size_t kMaxUrlBytes = size_t{8} * 1024;
}  // namespace HttpPolicy

}  // namespace eng
