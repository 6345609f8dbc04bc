#pragma once
// Diagnostic log lines, routed to sinks: stderr in the window build, the trace headless,
// a capture in tests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Writes one log line to every sink.
void Log(std::string_view line);

// An outside value (a stored setting, a file's text) as a log line may show it: at most 64
// bytes, never cut inside a UTF-8 sequence ("..." says it was cut), each control character
// a '?', so it can neither reach the terminal raw nor start a line of its own.
std::string LogValue(std::string_view value);

class LogRouter {
  public:
    using Sink = std::function<void(std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink is on unless a front end or test turns it off.
    static void SetStderr(bool on);
};

// Collects log lines for as long as it lives (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view exact) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace eng
