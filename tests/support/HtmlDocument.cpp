/*
 * Turns HTML text into a tree of nodes and answers simple questions about it. ParseHtml makes one
 * pass over the text and keeps a pointer to the innermost open element, under which new text and
 * elements are added. Text becomes nodes with an empty tag, and the search methods rely on this to
 * tell text from elements. Parents own their children, so the plain pointers that the searches
 * return are good only while the root lives. Tag and attribute names are stored in lower case and
 * compared exactly, so callers must ask in lower case.
 */
#include "HtmlDocument.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace test {

namespace {
// These elements have no content and no end tag, so the parser must not make them the open
// element. Expects a lower-case tag.
bool IsVoid(std::string_view tag) {
    static constexpr std::string_view kVoid[] = {"area",   "base",  "br",    "col",  "embed",
                                                 "hr",     "img",   "input", "link", "meta",
                                                 "source", "track", "wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Writes one to four bytes, by the size of the code point. 0xA0 takes the second branch: 0xC0 | 2
// and 0x80 | 0x20 give the bytes C2 A0.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<".
std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(';', i);
        // A name longer than nine characters, or no semicolon at all, means a bare ampersand. It
        // is kept, and the text after it is read as usual.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name == "nbsp")
            AppendUtf8(out, 0xA0);
        else if (!name.empty() && name[0] == '#') {
            // "&#x41;" and "&#65;" both give "A": the first skips two characters and reads base
            // 16, the second skips one and reads base 10.
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            AppendUtf8(out,
                       std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10));
        } else {
            // An unknown name is copied whole, with its ampersand and semicolon.
            out.append(s.substr(i, semi - i + 1));
        }
        // Continues after the semicolon, since the loop adds one.
        i = semi;
    }
    return out;
}
}  // namespace

// The first attribute of that name wins. A missing attribute and an empty one both give an empty
// string.
std::string HtmlNode::Attr(std::string_view name) const {
    for (const auto& [k, v] : attributes)
        if (k == name) return v;
    return {};
}

bool HtmlNode::HasClass(std::string_view name) const {
    // The added spaces make the search match whole names: "btn" is not found in " btn-primary ".
    const std::string cls = " " + Attr("class") + " ";
    return cls.find(" " + std::string(name) + " ") != std::string::npos;
}

std::string HtmlNode::Text() const {
    std::string raw;
    // Held in a std::function because the lambda has to call itself by name.
    std::function<void(const HtmlNode&)> walk = [&](const HtmlNode& n) {
        if (n.tag.empty()) raw += n.text;
        if (n.tag == "br") raw += ' ';
        for (const auto& c : n.children)
            walk(*c);
    };
    walk(*this);
    std::string out;
    bool space = false;
    for (char c : raw) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // A space is only noted here and is written before the next visible character. Leading
            // and trailing space therefore vanish, and " a\n  b " gives "a b". A decoded
            // non-breaking space is not in this list and stays.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Gives descendants at any depth in document order, a parent before its children. The node itself
// is not included.
std::vector<const HtmlNode*> HtmlNode::All(std::string_view tag) const {
    std::vector<const HtmlNode*> out;
    std::function<void(const HtmlNode&)> walk = [&](const HtmlNode& n) {
        for (const auto& c : n.children) {
            if (c->tag == tag) out.push_back(c.get());
            walk(*c);
        }
    };
    walk(*this);
    return out;
}

std::vector<const HtmlNode*> HtmlNode::WithClass(std::string_view cls) const {
    std::vector<const HtmlNode*> out;
    std::function<void(const HtmlNode&)> walk = [&](const HtmlNode& n) {
        for (const auto& c : n.children) {
            if (!c->tag.empty() && c->HasClass(cls)) out.push_back(c.get());
            walk(*c);
        }
    };
    walk(*this);
    return out;
}

// Checks each child before its descendants, so the first match in document order is returned.
const HtmlNode* HtmlNode::ById(std::string_view id) const {
    for (const auto& c : children) {
        if (!c->tag.empty() && c->Attr("id") == id) return c.get();
        if (const HtmlNode* found = c->ById(id)) return found;
    }
    return nullptr;
}

std::vector<const HtmlNode*> HtmlNode::Children(std::string_view tag) const {
    std::vector<const HtmlNode*> out;
    for (const auto& c : children)
        if (c->tag == tag) out.push_back(c.get());
    return out;
}

// Returns the tree built so far even when there is an error. Pass an empty `error`: it is not
// cleared here, and the messages about unclosed elements are written only while it is empty.
std::unique_ptr<HtmlNode> ParseHtml(std::string_view html, std::string& error) {
    auto root = std::make_unique<HtmlNode>();
    root->tag = "#document";
    HtmlNode* current = root.get();
    // Captures `current` by reference, so text goes under whichever element is open at the time of
    // the call.
    auto addText = [&](std::string_view raw, bool decode) {
        if (raw.empty()) return;
        auto t = std::make_unique<HtmlNode>();
        t->text = decode ? Decode(raw) : std::string(raw);
        t->parent = current;
        current->children.push_back(std::move(t));
    };
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            addText(html.substr(i), true);
            break;
        }
        addText(html.substr(i, lt - i), true);
        if (html.compare(lt, 4, "<!--") == 0) {
            const size_t end = html.find("-->", lt);
            // A comment without an end takes the rest of the text.
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const size_t gt = html.find('>', lt);
        if (gt == std::string_view::npos) {
            error = "a tag does not close";
            break;
        }
        std::string_view inside = html.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (!inside.empty() && inside[0] == '!') continue;  // doctype
        if (!inside.empty() && inside[0] == '/') {
            const std::string tag = Lower(inside.substr(1));
            HtmlNode* n = current;
            // Climbs to the nearest open element of this name. "<p><b></p>" finds p above b,
            // reports that b is not closed, and closes both.
            while (n && n->tag != tag)
                n = n->parent;
            // The root has no parent and cannot be closed, so `current` never becomes null. An end
            // tag that matches nothing is reported and skipped.
            if (!n || !n->parent) {
                error = "</" + tag + "> closes nothing";
                continue;
            }
            if (n != current && error.empty()) error = "<" + current->tag + "> is not closed";
            current = n->parent;
            continue;
        }
        bool selfClosed = !inside.empty() && inside.back() == '/';
        if (selfClosed) inside.remove_suffix(1);
        auto el = std::make_unique<HtmlNode>();
        size_t p = 0;
        while (p < inside.size() && !std::isspace(static_cast<unsigned char>(inside[p])))
            ++p;
        el->tag = Lower(inside.substr(0, p));
        while (p < inside.size()) {
            while (p < inside.size() && std::isspace(static_cast<unsigned char>(inside[p])))
                ++p;
            const size_t nameStart = p;
            while (p < inside.size() && inside[p] != '=' &&
                   !std::isspace(static_cast<unsigned char>(inside[p])))
                ++p;
            std::string name = Lower(inside.substr(nameStart, p - nameStart));
            // Nothing but space was left, or there is no name before an equals sign; either way
            // the attributes end here.
            if (name.empty()) break;
            std::string value;
            if (p < inside.size() && inside[p] == '=') {
                ++p;
                const char quote = p < inside.size() ? inside[p] : '\0';
                // Only the same kind of quote ends the value, so the other kind may appear inside
                // it.
                if (quote == '"' || quote == '\'') {
                    const size_t end = inside.find(quote, p + 1);
                    value = Decode(inside.substr(p + 1, end - p - 1));
                    p = end == std::string_view::npos ? inside.size() : end + 1;
                } else {
                    const size_t start = p;
                    while (p < inside.size() &&
                           !std::isspace(static_cast<unsigned char>(inside[p])))
                        ++p;
                    value = Decode(inside.substr(start, p - start));
                }
            }
            // An attribute without an equals sign, such as disabled, is stored with an empty
            // value.
            el->attributes.emplace_back(std::move(name), std::move(value));
        }
        el->parent = current;
        // Taken before the move, which leaves `el` null.
        HtmlNode* added = el.get();
        current->children.push_back(std::move(el));
        if (selfClosed || IsVoid(added->tag)) continue;
        if (added->tag == "style" || added->tag == "script") {
            const std::string close = "</" + added->tag;
            const size_t end = html.find(close, i);
            const size_t stop = end == std::string_view::npos ? html.size() : end;
            // The content goes in as one undecoded text node, so "<" and "&" in it are not read as
            // markup. `current` points to the element just for this call and is then restored,
            // because the end tag is consumed here too.
            HtmlNode* keep = current;
            current = added;
            addText(html.substr(i, stop - i), false);
            current = keep;
            const size_t closeEnd = html.find('>', stop);
            i = closeEnd == std::string_view::npos ? html.size() : closeEnd + 1;
            continue;
        }
        current = added;
    }
    // Names the innermost element still open at the end, unless an earlier error was recorded.
    if (current != root.get() && error.empty()) error = "<" + current->tag + "> is not closed";
    return root;
}

}  // namespace test
