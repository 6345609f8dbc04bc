/*
 * Turns events into lines of JSON and hands each to one process-wide writer. A TraceEvent gathers
 * its kind and its already encoded fields, Emit passes it to Trace::Write, and Write puts the
 * frame number and game time in front and calls the writer. Strings go through AppendJsonString,
 * which relies on Utf8Length to tell whole characters from broken bytes. Open must come before an
 * event is constructed, since an event made with no writer ignores its fields.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// The run's one trace, like its log: a process-wide sink. The clock on each line is the
// current engine's.
struct TraceState {
    Trace::Writer writer;
};
TraceState& state() {
    static TraceState s;
    return s;
}

// Starts with a comma even for the first field, because Write puts frame, time and kind ahead of
// the fields.
void AppendKey(std::string& out, std::string_view key) {
    out += ',';
    AppendJsonString(out, key);
    out += ':';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t len = Utf8Length(s, i);
            if (len == 0) {
                out += "\\ufffd";
            } else {
                out.append(s.substr(i, len));
                // The loop's own ++i steps over the last byte.
                i += len - 1;
            }
            continue;
        }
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

size_t Utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop so that a cut-off sequence never reads past the end.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length, indexed by len; C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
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
    // JSON has no NaN or infinity.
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
    // An event built while the trace was open may be emitted after Close; it is dropped here.
    if (!s.writer) return;
    const Engine* engine = Engine::CurrentOrNull();
    const int64_t frame = engine ? engine->time().frameCount : 0;
    const double time = engine ? engine->time().time : 0;
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"time\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", time);
    line += buf;
    line += ",\"kind\":";
    AppendJsonString(line, e.Kind());
    line += e.Fields();
    line += '}';
    s.writer(line);
}

}  // namespace eng
