#pragma once
// A small HTML reader for tests of generated pages: elements with their attributes and
// children, text with the common character references decoded, void elements and self-closed
// SVG elements, raw text inside <style> and <script> (kept, so a test can see there is one).
// Not a browser; enough to read back a page the game wrote or a DOM a browser dumped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct HtmlNode {
    std::string tag;  // lower case; empty for a text node
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // text nodes
    std::vector<std::unique_ptr<HtmlNode>> children;
    HtmlNode* parent = nullptr;

    std::string Attr(std::string_view name) const;
    bool HasClass(std::string_view name) const;
    // Text of the node and everything in it, white space runs folded to one space, trimmed.
    std::string Text() const;
    // Elements below this one (depth first) that match.
    std::vector<const HtmlNode*> All(std::string_view tag) const;
    std::vector<const HtmlNode*> WithClass(std::string_view cls) const;
    const HtmlNode* ById(std::string_view id) const;
    // The direct child elements with this tag.
    std::vector<const HtmlNode*> Children(std::string_view tag) const;
};

// Parses `html`; `error` says what did not close or match (empty when the page is well formed).
std::unique_ptr<HtmlNode> ParseHtml(std::string_view html, std::string& error);

}  // namespace test
