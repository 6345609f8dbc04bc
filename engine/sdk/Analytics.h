#pragma once
// The analytics client as the game sees it: event, screen and timing hits. Nothing is
// returned and nothing blocks the frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnalyticsHit {
    enum class Type { Event, Screen, Timing };
    Type type = Type::Event;
    std::string category;  // event, timing
    std::string action;    // event
    std::string label;     // event, timing
    std::string name;      // screen name, timing name
    int64_t value = 0;     // event value, timing interval
    std::string time;      // local date and time of the hit (text form)

    // One JSON object on one line.
    std::string ToJson() const;
    static const char* TypeName(Type t);
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    void LogEvent(std::string_view category, std::string_view action, std::string_view label,
                  int64_t value);
    void LogScreen(std::string_view name);
    void LogTiming(std::string_view category, int64_t interval, std::string_view name,
                   std::string_view label);

    // The run's client; when none was provided, one that only writes the trace.
    static Analytics& Current();

  protected:
    virtual void Send(AnalyticsHit hit) = 0;
};

// Keeps the hits (tests) and writes them to the trace.
class RecordingAnalytics : public Analytics {
  public:
    const std::vector<AnalyticsHit>& Hits() const { return hits_; }
    void Clear() { hits_.clear(); }

  protected:
    void Send(AnalyticsHit hit) override;

  private:
    std::vector<AnalyticsHit> hits_;
};

// The trace line of a hit (kind "analytics").
void TraceHit(const AnalyticsHit& hit);

}  // namespace eng
