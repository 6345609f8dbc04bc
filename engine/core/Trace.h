#pragma once
// The event trace: one JSON object per line, each with the current engine's frame number and
// game time (0 and 0 while no engine runs).
// Services add their own kinds (log, script, analytics, audio, screen, ad, http, settings, ...).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Builds nothing while no trace is open, so tracing costs a running game no allocations.
class TraceEvent {
  public:
    explicit TraceEvent(std::string_view kind);
    bool Active() const { return active_; }
    TraceEvent& Add(std::string_view key, std::string_view value);
    TraceEvent& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    TraceEvent& Add(std::string_view key, const std::string& value) {
        return Add(key, std::string_view(value));
    }
    TraceEvent& Add(std::string_view key, int64_t value);
    TraceEvent& Add(std::string_view key, int value) { return Add(key, int64_t{value}); }
    TraceEvent& Add(std::string_view key, double value);
    TraceEvent& Add(std::string_view key, float value) { return Add(key, double{value}); }
    TraceEvent& Add(std::string_view key, bool value);
    // Sends the event to the trace (no-op when no trace is open).
    void Emit();
    const std::string& Fields() const { return fields_; }
    const std::string& Kind() const { return kind_; }

  private:
    std::string kind_;
    std::string fields_;
    bool active_;
};

class Trace {
  public:
    using Writer = std::function<void(std::string_view line)>;
    // Only one trace at a time; Open replaces the writer, Close drops it.
    static void Open(Writer writer);
    static void Close();
    static bool IsOpen();
    static void Write(const TraceEvent& e);
};

// Appends `s` as a JSON string literal (with quotes) to `out`. Each byte that is not part of
// well-formed UTF-8 (a stray continuation byte, a cut-off sequence, an overlong form, a
// surrogate, a code point past U+10FFFF) is written as U+FFFD ("\ufffd"), so every trace line
// is valid JSON whatever text a log line or a script carried.
void AppendJsonString(std::string& out, std::string_view s);

// Length of the well-formed UTF-8 sequence that starts at s[i] (1 for ASCII); 0 when the byte
// there starts none.
size_t Utf8Length(std::string_view s, size_t i);

}  // namespace eng
