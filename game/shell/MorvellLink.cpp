// The partner link's click and the check the scene makes before it shows the link.

#include "game/shell/MorvellLink.h"

#include <string>

#include "engine/core/Check.h"
#include "engine/platform/Application.h"
#include "engine/platform/Config.h"

bool MorvellLink::HasAddress() {
    const std::string url = eng::Config::Current().GetOr(eng::ConfigKey::kPartnerUrl, "");
    std::string why;
    return !url.empty() && eng::Application::IsOpenableUrl(url, why);
}

void MorvellLink::OnClick() {
    const std::string url = eng::Config::Current().GetOr(eng::ConfigKey::kPartnerUrl, "");
    if (url.empty()) {
        GS_LOG_HERE("no partner address is set (partner.url); nothing opened");
        return;
    }
    // Checked here as well, whatever the platform's own rules: a setting is outside input.
    std::string why;
    if (!eng::Application::IsOpenableUrl(url, why)) {
        // The address itself stays out of the log: it may be hostile.
        GS_LOG_HERE("the partner address is refused (" + why + "); nothing opened");
        return;
    }
    eng::Application::Current().OpenURL(url);
}
