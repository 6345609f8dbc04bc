#pragma once
// The one instance of a behaviour that everybody reaches through a static (the catalogue, the
// director, the audio manager, the ad manager). It is held as a Ref, so it reads as empty once
// its object is destroyed, and with it its world: a new engine never sees the last one's.
//
// Two rules, as the game needs them:
//   LastWins  - every new instance takes over (the catalogue: a reloaded scene brings its own).
//   FirstWins - the first keeps it; Claim answers false to a later one, which then removes its
//               own object (the director, the audio and ad managers).

#include "engine/core/Ref.h"

namespace eng {

enum class SharedRule { LastWins, FirstWins };

template <class T>
class SharedInstance {
  public:
    // Whether `candidate` now holds the instance.
    bool Claim(T* candidate, SharedRule rule) {
        if (!candidate) return false;
        if (rule == SharedRule::FirstWins && held_ && held_.Get() != candidate) return false;
        held_ = candidate;
        return true;
    }
    // Lets go only if `who` holds it (a destroyed later duplicate must not clear the first).
    void Release(const T* who) {
        if (held_.Get() == who) held_.Reset();
    }

    T* Get() const { return held_.Get(); }
    T* operator->() const { return held_.Get(); }
    explicit operator bool() const { return static_cast<bool>(held_); }
    bool operator==(const T* p) const { return held_.Get() == p; }

    // Tests and tools that stand an instance in directly.
    void Set(T* instance) { held_ = instance; }
    void Reset() { held_.Reset(); }

  private:
    Ref<T> held_;
};

}  // namespace eng
