/*
 * Cuts a URL down to scheme, host and path by plain text search, without checking that it is
 * valid.
 */
#include "engine/platform/HttpPolicy.h"

namespace eng {

std::string HttpPolicy::Redact(std::string_view url) {
    std::string s(url);
    size_t scheme = s.find("://");
    size_t authStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t cut = s.find_first_of("?#", authStart);
    if (cut != std::string::npos) s.resize(cut);
    size_t pathStart = s.find('/', authStart);
    // The last '@' before the path ends the user info, so an '@' inside a password goes too and
    // one in the path stays.
    size_t at = s.rfind('@', pathStart == std::string::npos ? s.size() : pathStart);
    if (at != std::string::npos && at >= authStart) s.erase(authStart, at + 1 - authStart);
    return s;
}

}  // namespace eng
