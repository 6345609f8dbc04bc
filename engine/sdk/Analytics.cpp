/*
 * Turns log calls into hits, stamps them with the current time and passes them to the client's
 * Send. The Log functions fill just the fields their type uses, and ToJson and TraceHit pick
 * fields by the same type switch, so a new type or field has to be handled in all of these places.
 * RecordingAnalytics traces a hit and then stores it.
 */
#include "engine/sdk/Analytics.h"

#include "engine/core/Trace.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/Services.h"

namespace eng {

namespace {
// Stamps at the moment of the log call, so a client that sends later still reports when the hit
// happened.
AnalyticsHit Stamped(AnalyticsHit hit) {
    hit.time = DeviceFacts::Current().Now().ToText();
    return hit;
}
}  // namespace

const char* AnalyticsHit::TypeName(Type t) {
    switch (t) {
        case Type::Event:
            return "event";
        case Type::Screen:
            return "screen";
        case Type::Timing:
            return "timing";
    }
    // Reached just for a value outside the enum, which then reads as an event.
    return "event";
}

std::string AnalyticsHit::ToJson() const {
    std::string out = "{\"type\":";
    AppendJsonString(out, TypeName(type));
    // Keys are written as they are, so they must be plain literals; values go through
    // AppendJsonString. A screen named menu without a time gives {"type":"screen","name":"menu"}.
    auto field = [&](const char* key, const std::string& v) {
        out += ",\"";
        out += key;
        out += "\":";
        AppendJsonString(out, v);
    };
    switch (type) {
        case Type::Event:
            field("category", category);
            field("action", action);
            field("label", label);
            out += ",\"value\":" + std::to_string(value);
            break;
        case Type::Screen:
            field("name", name);
            break;
        case Type::Timing:
            field("category", category);
            out += ",\"interval\":" + std::to_string(value);
            field("name", name);
            field("label", label);
            break;
    }
    // A hit that was not stamped gets no time key at all.
    if (!time.empty()) field("time", time);
    out += '}';
    return out;
}

void TraceHit(const AnalyticsHit& hit) {
    TraceEvent t("analytics");
    t.Add("hit", AnalyticsHit::TypeName(hit.type));
    switch (hit.type) {
        case AnalyticsHit::Type::Event:
            t.Add("category", hit.category).Add("action", hit.action).Add("label", hit.label);
            t.Add("value", hit.value);
            break;
        case AnalyticsHit::Type::Screen:
            t.Add("name", hit.name);
            break;
        case AnalyticsHit::Type::Timing:
            t.Add("category", hit.category).Add("interval", hit.value).Add("name", hit.name);
            t.Add("label", hit.label);
            break;
    }
    t.Emit();
}

void Analytics::LogEvent(std::string_view category, std::string_view action, std::string_view label,
                         int64_t value) {
    AnalyticsHit h;
    h.type = AnalyticsHit::Type::Event;
    h.category = category;
    h.action = action;
    h.label = label;
    h.value = value;
    Send(Stamped(std::move(h)));
}

void Analytics::LogScreen(std::string_view name) {
    AnalyticsHit h;
    h.type = AnalyticsHit::Type::Screen;
    h.name = name;
    Send(Stamped(std::move(h)));
}

void Analytics::LogTiming(std::string_view category, int64_t interval, std::string_view name,
                          std::string_view label) {
    AnalyticsHit h;
    h.type = AnalyticsHit::Type::Timing;
    h.category = category;
    // A timing keeps its interval in value; ToJson and TraceHit rename it on output.
    h.value = interval;
    h.name = name;
    h.label = label;
    Send(Stamped(std::move(h)));
}

void RecordingAnalytics::Send(AnalyticsHit hit) {
    // Traced first, because the move below gives the hit's contents away.
    TraceHit(hit);
    hits_.push_back(std::move(hit));
}

Analytics& Analytics::Current() {
    return CurrentService<Analytics, RecordingAnalytics>();
}

}  // namespace eng
