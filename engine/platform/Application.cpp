#include "engine/platform/Application.h"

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
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) {
        why = "no host";
        return false;
    }
    // "https://trusted.example@elsewhere.example" opens elsewhere.
    if (authority.find('@') != std::string_view::npos) {
        why = "user info in the address";
        return false;
    }
    return true;
}

bool DesktopApplication::OpenURL(std::string_view url) {
    std::string why;
    if (!IsOpenableUrl(url, why)) {
        // Do not echo a hostile address into the log; its length is enough to find it.
        Log("Application::OpenURL(): refused an address of " + std::to_string(url.size()) +
            " bytes: " + why);
        TraceEvent("open-url").Add("refused", why).Emit();
        return false;
    }
    const std::string s(url);
    TraceEvent("open-url").Add("url", s).Add("browser", static_cast<bool>(browser_)).Emit();
    if (!browser_) return true;
    std::string error;
    if (!browser_(s, error)) {
        Log("Application::OpenURL(): the system could not open it: " + error);
        return false;
    }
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
