// The persist hook's one slot, safe to call from writer threads.

#include "engine/platform/Persistence.h"

#include <mutex>

namespace eng {

namespace {
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
Persistence::Hook& TheHook() {
    static Persistence::Hook hook;
    return hook;
}
}  // namespace

void Persistence::SetHook(Hook hook) {
    std::lock_guard lock(HookMutex());
    TheHook() = std::move(hook);
}

void Persistence::Written(const std::string& path) {
    std::lock_guard lock(HookMutex());
    if (TheHook()) TheHook()(path);
}

}  // namespace eng
