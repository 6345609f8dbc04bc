#pragma once
// How platform services reach the engine. Each service is an interface with a static
// Current() that looks it up with Engine::Current().Service<I>(); a front end (or a test)
// provides the implementation once with ProvideService. When nothing was provided, Current()
// provides the interface's offline fallback (in memory, no network, fixed facts), so a world
// without services still runs; but a missing service is a front end's mistake unless the
// stand-ins were chosen (Engine::UseOfflineStandIns, as the test world does), so taking a
// fallback says so in the log, once. Front ends name what they provide with
// Engine::ExpectService and check it with Engine::CheckServices once their set-up is done.
// (State kept per engine through CurrentService<T, T>, which is no front end's to provide,
// is made silently unless it is expected.)
//
// Services with per-frame work (finished HTTP requests, ad events, worker messages) derive
// from PolledService; ProvideService hooks their Poll into the frame's Poll phase, on the main
// thread, before any behaviour runs. Services drawn over the game (a full-screen ad) derive
// from InputTakingService; ProvideService puts their TakeInput in front of each frame's input,
// so what lands on them never reaches the game.

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"

namespace eng {

class PolledService {
  public:
    virtual ~PolledService() = default;
    virtual void Poll() = 0;
};

class InputTakingService {
  public:
    virtual ~InputTakingService() = default;
    // Sees the front end's input before the frame does and removes what it takes.
    virtual void TakeInput(InputFrame& frame) = 0;
};

template <class I, class T>
void ProvideService(Engine& engine, std::shared_ptr<T> service) {
    static_assert(std::is_base_of_v<I, T>);
    if constexpr (std::is_base_of_v<PolledService, T>) {
        // Weak: the engine's service table owns the service; a replaced one stops polling.
        std::weak_ptr<T> weak = service;
        engine.AddHook(FramePhase::Poll, [weak] {
            if (auto s = weak.lock()) static_cast<PolledService&>(*s).Poll();
        });
    }
    if constexpr (std::is_base_of_v<InputTakingService, T>) {
        std::weak_ptr<T> weak = service;
        engine.AddInputFilter([weak](InputFrame& frame) {
            if (auto s = weak.lock()) static_cast<InputTakingService&>(*s).TakeInput(frame);
        });
    }
    engine.Provide<I>(std::shared_ptr<I>(service));
}

template <class I, class Fallback>
I& CurrentService() {
    Engine& engine = Engine::Current();
    if (I* s = engine.Service<I>()) return *s;
    auto fallback = std::make_shared<Fallback>();
    ProvideService<I>(engine, fallback);
    engine.NoteStandIn(std::type_index(typeid(I)), !std::is_same_v<I, Fallback>, GS_CALLER);
    return *fallback;
}

}  // namespace eng
