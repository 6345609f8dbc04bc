// The record read as a stream: for any file, the scan hands out the very lines the whole-file
// read gives (numbers and texts, the torn tail too), a line past a small limit comes without
// its text and with its true length, and every place it gives reads back as that line.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/JsonLinesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        static const std::string p = (std::filesystem::temp_directory_path() /
                                      ("fuzz-record-scan-" + std::to_string(::getpid())))
                                         .string();
        std::atexit([] { ::unlink(p.c_str()); });
        return p;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    using eng::JsonLinesFile;
    const auto whole = JsonLinesFile::Read(path, 1 << 24);
    std::vector<JsonLinesFile::Line> lines;
    const auto scan = JsonLinesFile::ForEachLine(path, 1 << 24, [&](const auto& line) {
        if (line.tooLong) std::abort();
        lines.push_back({line.number, std::string(line.text)});
        if (text.compare(line.offset, line.length, line.text) != 0) std::abort();
    });
    if (scan.status != whole.status || scan.tornTail != whole.tornTail ||
        scan.tornLine != whole.tornLine || lines.size() != whole.lines.size())
        std::abort();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].number != whole.lines[i].number || lines[i].text != whole.lines[i].text)
            std::abort();
    const size_t small = 1 + size % 16;
    JsonLinesFile::ForEachLine(path, small, [&](const auto& line) {
        if (line.tooLong != (line.length > small)) std::abort();
        if (!line.tooLong && text.compare(line.offset, line.length, line.text) != 0) std::abort();
    });
    return 0;
}
