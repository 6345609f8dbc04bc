#pragma once
// Checks that stay on in every build, and log lines that name their place by themselves.
//
//   GS_CHECK(cond)      an internal fault: logs the condition with file and line, then aborts,
//                       in release, test and sanitizer builds alike (NDEBUG does not turn it
//                       off, unlike assert).
//   GS_LOG_HERE(text)   a fail-soft line "Class::Method(): text", the place taken from the
//                       enclosing function, so the name in the line cannot drift from the code.
//                       Not for lambdas (their name is the compiler's).

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace eng::detail {

// "Class::Method" from a compiler's pretty function name such as
// "void eng::ui::Image::SetFillAmount(float)": the name before the parameter list, without its
// namespaces (the last two parts are kept).
constexpr std::string_view Place(std::string_view pretty) {
    size_t open = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos) return pretty;
    size_t start = open;
    depth = 0;
    while (start > 0) {
        const char c = pretty[start - 1];
        if (c == '>') ++depth;
        if (c == '<') --depth;
        if (c == ' ' && depth == 0) break;
        --start;
    }
    std::string_view name = pretty.substr(start, open - start);
    // Keep "Class::Method": drop the namespaces in front.
    size_t last = name.rfind("::");
    if (last != std::string_view::npos && last > 0) {
        size_t before = name.rfind("::", last - 1);
        if (before != std::string_view::npos) name.remove_prefix(before + 2);
    }
    return name;
}

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line,
                              std::string_view place);

}  // namespace eng::detail

#define GS_CHECK(cond)                                                             \
    do {                                                                           \
        if (!(cond))                                                               \
            ::eng::detail::CheckFailed(#cond, __FILE__, __LINE__,                  \
                                       ::eng::detail::Place(__PRETTY_FUNCTION__)); \
    } while (false)

#define GS_LOG_HERE(text) \
    ::eng::Log(std::string(::eng::detail::Place(__PRETTY_FUNCTION__)) + "(): " + (text))
