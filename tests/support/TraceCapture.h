/*
 * Opens the trace with a sink that copies each line into a public list, and closes it on
 * destruction; the two queries search that list as plain text.
 */
#pragma once
// Collects trace lines for as long as it lives (tests).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Trace.h"

namespace test {

class TraceCapture {
  public:
    TraceCapture() {
        eng::Trace::Open([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceCapture() { eng::Trace::Close(); }
    // The sink holds this object's address, so the object must stay where it was built.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Lines of one kind, in order.
    std::vector<std::string> OfKind(std::string_view kind) const {
        std::vector<std::string> out;
        // Matches the exact text "kind":"x" with no space after the colon.
        const std::string tag = "\"kind\":\"" + std::string(kind) + "\"";
        for (const auto& l : lines)
            if (l.find(tag) != std::string::npos) out.push_back(l);
        return out;
    }
    bool Contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace test
