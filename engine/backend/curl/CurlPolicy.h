#pragma once
// The request rules of HttpPolicy.h applied through libcurl: addresses are read with libcurl's
// own parser (the one that then connects, so the check and the request cannot read an address
// differently) and judged by the core's rules, and every easy handle gets the safe options,
// GET and POST alike.

#include <string>
#include <string_view>

#include "engine/platform/HttpPolicy.h"

typedef void CURL;

namespace eng::HttpPolicy {

// Checks a URL against the rules (CheckText, curl's parse, CheckParts); on refusal returns
// false with the reason.
bool Check(std::string_view url, std::string& why);
// Sets the safe options on an easy handle for `url` (already checked).
void Apply(CURL* curl, const HttpConfig& config, std::string_view url);
// curl_global_init, once per process.
void InitCurl();

}  // namespace eng::HttpPolicy
