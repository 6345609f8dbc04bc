// The desktop's platform services: HTTP over libcurl.

#include "app/PlatformServices.h"
#include "engine/backend/curl/CurlHttpClient.h"
#include "engine/platform/Services.h"

namespace app {

// The desktop's C library answers for the zone (TZ) and every date.
void SetUpPlatform() {}

std::shared_ptr<eng::HttpClient> ProvidePlatformHttpClient(eng::Engine& engine,
                                                           const eng::HttpConfig& config) {
    auto client = std::make_shared<eng::CurlHttpClient>(config);
    eng::ProvideService<eng::HttpClient>(engine, client);
    return client;
}

}  // namespace app
