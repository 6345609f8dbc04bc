// Addresses: the opener's and the HTTP client's checks never crash, nothing they accept holds
// white space or control characters, and every address the opener accepts is one that curl's
// own parser reads as a valid https address too (the two never disagree on where it leads).
#include <cstdlib>
#include <string>

#include "engine/backend/curl/CurlPolicy.h"
#include "engine/platform/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string url(reinterpret_cast<const char*>(data), size);
    std::string why;
    bool open = eng::Application::IsOpenableUrl(url, why);
    bool get = eng::HttpPolicy::Check(url, why);
    if (open || get)
        for (unsigned char c : url)
            if (c <= 0x20 || c == 0x7f) std::abort();
    if (open && (url.size() > 2048 || url.rfind("https://", 0) != 0)) std::abort();
    if (open && !get) std::abort();
    eng::HttpPolicy::Redact(url);
    return 0;
}
