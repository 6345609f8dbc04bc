#pragma once
// The services whose backend differs by platform, made by one file per platform
// (app/platform/Desktop.cpp: libcurl; app/platform/Web.cpp: the browser's fetch()), so the
// services' set-up names no backend class.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpPolicy.h"

namespace app {

// What the platform sets before any service starts (the browser: its time zone).
void SetUpPlatform();

// Makes the run's HTTP client under the rules of `config` and provides it to `engine` as its
// own type (so its answers are polled each frame); returns it for the services that post.
std::shared_ptr<eng::HttpClient> ProvidePlatformHttpClient(eng::Engine& engine,
                                                           const eng::HttpConfig& config);

}  // namespace app
