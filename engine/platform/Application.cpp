#include "engine/platform/Application.h"

#include <arpa/inet.h>

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Services.h"

namespace eng {

namespace {
class RecordingApplication : public DesktopApplication {
  public:
    RecordingApplication() = default;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Four decimal numbers 0-255 without leading zeros: the only IPv4 form read one way by all.
bool IsIpv4(std::string_view h) {
    size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= h.size() || h[i] != '.') return false;
            ++i;
        }
        size_t j = i;
        while (j < h.size() && IsDigit(h[j]))
            ++j;
        const size_t n = j - i;
        if (n == 0 || n > 3 || (n > 1 && h[i] == '0')) return false;
        int value = 0;
        for (; i < j; ++i)
            value = value * 10 + (h[i] - '0');
        if (value > 255) return false;
    }
    return i == h.size();
}

// Browsers read a host whose last label is a number ("2130706433", "a.0x7f") as an IPv4
// address in some other form; such a host is neither a name nor a plain address.
bool LooksNumeric(std::string_view label) {
    if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
        for (char c : label.substr(2))
            if (!IsHex(c)) return false;
        return true;
    }
    for (char c : label)
        if (!IsDigit(c)) return false;
    return true;
}

// Dot-separated labels of letters, digits and inner '-', 1-63 characters each.
bool IsHostName(std::string_view h) {
    if (h.size() > 253) return false;
    std::string_view last;
    size_t start = 0;
    while (start <= h.size()) {
        size_t end = std::min(h.find('.', start), h.size());
        std::string_view label = h.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!IsLetterOrDigit(c) && c != '-') return false;
        last = label;
        start = end + 1;
    }
    return !LooksNumeric(last);
}

bool IsHost(std::string_view host) {
    if (host.front() == '[') {
        // A bracketed IPv6 address; no zone ("%25eth0") and no future forms.
        if (host.size() < 3 || host.back() != ']') return false;
        const std::string inner(host.substr(1, host.size() - 2));
        in6_addr v6{};
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1;
    }
    return IsIpv4(host) || IsHostName(host);
}

bool IsPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// The path, query and fragment (from the first '/', '?' or '#' on): the characters an address
// may hold unescaped, and '%' only as the start of a two-digit hex escape.
bool IsPathQueryFragment(std::string_view rest, std::string& why) {
    constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
    bool inFragment = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) {
                why = "bad percent escape";
                return false;
            }
            i += 2;
        } else if (c == '#' && !inFragment) {
            inFragment = true;
        } else if (!IsLetterOrDigit(c) && kAllowed.find(c) == std::string_view::npos) {
            why = "character not allowed in an address";
            return false;
        }
    }
    return true;
}
}  // namespace

bool Application::IsOpenableUrl(std::string_view url, std::string& why) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() > kMaxUrlBytes) {
        why = "longer than 2 KiB";
        return false;
    }
    if (url.substr(0, kScheme.size()) != kScheme) {
        why = "not an https:// address";
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            why = "white space or control character";
            return false;
        }
        // Non-ASCII bytes hide look-alike hosts and Unicode white space; real addresses are
        // percent-encoded.
        if (c >= 0x80) {
            why = "non-ASCII character";
            return false;
        }
        // Browsers read '\' as '/', which changes where the host ends.
        if (c == '\\') {
            why = "backslash";
            return false;
        }
    }
    std::string_view rest = url.substr(kScheme.size());
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.empty()) {
        why = "no host";
        return false;
    }
    // "https://trusted.example@elsewhere.example" opens elsewhere.
    if (authority.find('@') != std::string_view::npos) {
        why = "user info in the address";
        return false;
    }
    std::string_view host, port;
    bool hasPort = false;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos ||
            (close + 1 < authority.size() && authority[close + 1] != ':')) {
            why = "host is not a name or an IP address";
            return false;
        }
        host = authority.substr(0, close + 1);
        hasPort = close + 1 < authority.size();
        if (hasPort) port = authority.substr(close + 2);
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        hasPort = colon != std::string_view::npos;
        if (hasPort) port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        why = "no host";
        return false;
    }
    if (!IsHost(host)) {
        why = "host is not a name or an IP address";
        return false;
    }
    if (hasPort && !IsPort(port)) {
        why = "port is not a number from 1 to 65535";
        return false;
    }
    return IsPathQueryFragment(rest.substr(authorityEnd), why);
}

bool DesktopApplication::OpenURL(std::string_view url) {
    std::string why;
    if (!IsOpenableUrl(url, why)) {
        // Do not echo a hostile address into the log; its length is enough to find it.
        GS_LOG_HERE("refused an address of " + std::to_string(url.size()) + " bytes: " + why);
        TraceEvent("open-url").Add("refused", why).Emit();
        return false;
    }
    const std::string s(url);
    TraceEvent("open-url").Add("url", s).Add("browser", static_cast<bool>(browser_)).Emit();
    if (!browser_) return true;
    std::string error;
    GS_GUARD_OR(browser_(s, error), false, "the system could not open it: " + error);
    return true;
}

void DesktopApplication::Quit() {
    TraceEvent("quit").Add("exitCode", 0).Emit();
    if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit(0);
}

Application& Application::Current() {
    return CurrentService<Application, RecordingApplication>();
}

}  // namespace eng
