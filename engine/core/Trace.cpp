#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {
struct TraceState {
    Trace::Writer writer;
    int64_t frame = 0;
    double time = 0;
};
TraceState& state() {
    static TraceState s;
    return s;
}

void AppendKey(std::string& out, std::string_view key) {
    out += ',';
    AppendJsonString(out, key);
    out += ':';
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

TraceEvent::TraceEvent(std::string_view kind) : active_(Trace::IsOpen()) {
    if (active_) kind_ = kind;
}

TraceEvent& TraceEvent::Add(std::string_view key, std::string_view value) {
    if (!active_) return *this;
    AppendKey(fields_, key);
    AppendJsonString(fields_, value);
    return *this;
}
TraceEvent& TraceEvent::Add(std::string_view key, int64_t value) {
    if (!active_) return *this;
    AppendKey(fields_, key);
    fields_ += std::to_string(value);
    return *this;
}
TraceEvent& TraceEvent::Add(std::string_view key, double value) {
    if (!active_) return *this;
    AppendKey(fields_, key);
    if (!std::isfinite(value)) {
        fields_ += "null";
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", value);
        fields_ += buf;
    }
    return *this;
}
TraceEvent& TraceEvent::Add(std::string_view key, bool value) {
    if (!active_) return *this;
    AppendKey(fields_, key);
    fields_ += value ? "true" : "false";
    return *this;
}
void TraceEvent::Emit() {
    Trace::Write(*this);
}

void Trace::Open(Writer writer) {
    state().writer = std::move(writer);
}
void Trace::Close() {
    state().writer = nullptr;
}
bool Trace::IsOpen() {
    return static_cast<bool>(state().writer);
}

void Trace::Write(const TraceEvent& e) {
    TraceState& s = state();
    if (!s.writer) return;
    std::string line = "{\"frame\":" + std::to_string(s.frame) + ",\"time\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", s.time);
    line += buf;
    line += ",\"kind\":";
    AppendJsonString(line, e.Kind());
    line += e.Fields();
    line += '}';
    s.writer(line);
}

void Trace::SetClock(int64_t frame, double time) {
    state().frame = frame;
    state().time = time;
}

}  // namespace eng
