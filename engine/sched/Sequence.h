#pragma once
// Sequences: C++20 coroutines that run across frames, hosted by a behaviour.
//
//   Sequence Fade() { ... co_await NextFrame{}; ... co_await Seconds{2.0f}; ... }
//   StartSequence("Fade", Fade());
//
// The first step runs inside the starting call. Later steps resume in the frame loop: one-frame
// and timed waits, finished awaited sequences and external completions (HTTP) in the resume
// step after every behaviour's per-frame step; end-of-frame waits after rendering.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

namespace eng {

// What a suspended sequence waits for.
enum class SequenceWait : uint8_t { None, NextFrame, EndOfFrame, Timed, Sequence, External };

class Scheduler;

// The scheduler's one-frame waits. Every sequence it runs points at it, so that the commonest
// wait is a store through a cursor, inline, with nothing looked up (the rare growth is out of
// line). An entry is only the slot and its generation: which waits were made in an earlier
// frame the scheduler knows by their place in the list (they come first), so that every resume
// writes and later reads as little as it can.
struct FrameWaits {
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };
    Entry* next = nullptr;           // where the next wait goes
    Entry* end = nullptr;            // the end of `storage`
    float deltaTime = 0;             // the current frame's
    Scheduler* scheduler = nullptr;  // whose waits these are: the other waits go there
    std::vector<Entry> storage;
    // The delta time a one-frame wait hands back: its scheduler's, set while that scheduler
    // resumes its one-frame waits (the only place they resume), so the wait keeps no pointer
    // in the sequence's frame.
    static float resumeDelta;

    void Push(uint32_t slot, uint32_t generation) {
        // The growth pushes too, so that nothing stays live across its call on the hot path.
        if (next == end) return GrowAndPush(slot, generation);
        *next++ = {slot, generation};
    }
    size_t Count() const { return static_cast<size_t>(next - storage.data()); }
    // Empties the list (keeping its storage).
    void Clear() {
        next = storage.data();
        end = next + storage.size();
    }
    void GrowAndPush(uint32_t slot, uint32_t generation);
};

class Sequence {
  public:
    // A sequence's state lives in its own frame: the scheduler finds it through the handle.
    struct promise_type {
        uint32_t slot = UINT32_MAX;
        uint32_t generation = 0;
        // The one-frame waits of the scheduler that started it (its other waits go to that
        // scheduler). Kept small: with the frame's own bookkeeping it shares a cache line.
        FrameWaits* nextFrame = nullptr;
        SequenceWait wait = SequenceWait::None;
        bool running = false;
        bool stopRequested = false;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler (which then owns its frame).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Handle of a started sequence; `co_await ref` waits until it has ended (finished or stopped).
// It carries its engine's serial (0: none), and is asked in the current engine.
struct SequenceRef {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    uint32_t owner = 0;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const SequenceRef&) const = default;

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after every behaviour's per-frame step; gives that frame's
// delta time.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        Sequence::promise_type& p = h.promise();
        p.wait = SequenceWait::NextFrame;
        p.nextFrame->Push(p.slot, p.generation);
    }
    float await_resume() const noexcept { return FrameWaits::resumeDelta; }
};

// Resumes at the end of the current frame (after rendering).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose accumulated game time since the wait began reaches `seconds`.
// A wait of 0 or less resumes on the next resumption, never inside the call.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Base for awaitables completed from outside the sequence (a finished HTTP request, say):
// the waiting sequence resumes in the next resume step after Scheduler::Wake(ref).
struct ExternalWait {
    // The sequence now suspended; hand it to whatever will call Scheduler::Wake. `what` names
    // the kind of wait and `detail` the thing waited for, for the list of running sequences;
    // both must stay valid while the sequence waits (the awaitable's own members do).
    static SequenceRef Suspend(Sequence::Handle h, const char* what = "external",
                               std::string_view detail = {});
};

}  // namespace eng
