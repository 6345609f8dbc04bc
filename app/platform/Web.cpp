// The browser's platform services: HTTP through fetch().

#include "app/PlatformServices.h"
#include "engine/backend/web/BrowserTimeZone.h"
#include "engine/backend/web/FetchHttpClient.h"
#include "engine/platform/Services.h"

namespace app {

// Takes the time zone from the browser and supplies an HTTP client that the engine and the caller
// share.
void SetUpPlatform() {
    eng::UseBrowserTimeZone();
}

std::shared_ptr<eng::HttpClient> ProvidePlatformHttpClient(eng::Engine& engine,
                                                           const eng::HttpConfig& config) {
    auto client = std::make_shared<eng::FetchHttpClient>(config);
    // Registered under the base type, so code asking for HttpClient need not know about fetch.
    eng::ProvideService<eng::HttpClient>(engine, client);
    return client;
}

}  // namespace app
