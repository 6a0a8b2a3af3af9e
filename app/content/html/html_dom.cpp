/*
 * Turns HTML text into a tree the application owns, then searches, edits and writes out that tree.
 * `parse` lets gumbo build its own tree, copies it node by node with an explicit stack, and frees
 * gumbo's memory before it returns. Each node owns its children, while the parent link is a plain
 * pointer set by `appendChild`. Searching, collecting text and writing HTML all recurse, so they
 * count on the depth limit that `parse` applies while copying.
 */
#include "html_dom.h"

#include "html_text.h"
#include "support/lazy_library.h"

#include <gumbo.h>

// A comment keeps the second argument as text, just as a text node does; only an element takes it
// as its tag.
HtmlNode::HtmlNode(Type type, std::string nameOrText)
    : _type(type)
{
    if (type == Type::Element)
        _tag = std::move(nameOrText);
    else
        _text = std::move(nameOrText);
}

bool HtmlNode::hasAttribute(std::string_view name) const
{
    return attribute(name) != nullptr;
}

const std::string *HtmlNode::attribute(std::string_view name) const
{
    for (const auto &[key, value] : _attributes) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// The fallback stands in only for an absent attribute. One that is present but empty, as in
// alt="", gives the empty text. The result is a copy, so it outlives the node.
std::string HtmlNode::attributeOr(std::string_view name, std::string_view fallback) const
{
    const std::string *value = attribute(name);
    return value ? *value : std::string(fallback);
}

// Names are compared exactly, so pass them in lower case as the tree stores them. An existing
// value is replaced where it stands, which keeps the order of the attributes.
void HtmlNode::setAttribute(std::string_view name, std::string value)
{
    for (auto &[key, current] : _attributes) {
        if (key == name) {
            current = std::move(value);
            return;
        }
    }
    _attributes.emplace_back(std::string(name), std::move(value));
}

// Takes ownership; the child must not be null. The returned pointer stays valid while more
// children are added, because the vector moves the owning pointers and not the nodes themselves.
HtmlNode *HtmlNode::appendChild(std::unique_ptr<HtmlNode> child)
{
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

HtmlNode *HtmlNode::appendElement(std::string tag)
{
    return appendChild(std::make_unique<HtmlNode>(Type::Element, std::move(tag)));
}

HtmlNode *HtmlNode::appendText(std::string text)
{
    return appendChild(std::make_unique<HtmlNode>(Type::Text, std::move(text)));
}

// Destroys the child with its whole subtree, so pointers into it, such as those from `findAll` or
// `elementChildren`, must not be used afterwards. Does nothing on a node without children.
void HtmlNode::removeLastChild()
{
    if (!_children.empty())
        _children.pop_back();
}

bool HtmlNode::hasChildElement() const
{
    for (const auto &child : _children) {
        if (child->isElement())
            return true;
    }
    return false;
}

std::vector<HtmlNode *> HtmlNode::elementChildren() const
{
    std::vector<HtmlNode *> out;
    for (const auto &child : _children) {
        if (child->isElement())
            out.push_back(child.get());
    }
    return out;
}

std::string HtmlNode::textContent() const
{
    std::string out;
    appendTextContent(out);
    return out;
}

// Appends to `out` without clearing it, so that one buffer serves the whole recursion. A comment's
// text is left out because the comment falls through to the loop, where a parsed comment has no
// children to add.
void HtmlNode::appendTextContent(std::string &out) const
{
    if (_type == Type::Text) {
        out += _text;
        return;
    }
    for (const auto &child : _children)
        child->appendTextContent(out);
}

// Depth first: a child is tested before its descendants, and its descendants before its next
// sibling. This is what makes the first hit the first in document order.
HtmlNode *HtmlNode::findFirst(std::string_view tag) const
{
    for (const auto &child : _children) {
        if (child->isElement(tag))
            return child.get();
        if (HtmlNode *found = child->findFirst(tag))
            return found;
    }
    return nullptr;
}

// Adds to `out` and does not clear it. The search goes on inside a match, so for nested tables
// both are listed, the outer one first.
void HtmlNode::findAll(std::string_view tag, std::vector<HtmlNode *> &out) const
{
    for (const auto &child : _children) {
        if (child->isElement(tag))
            out.push_back(child.get());
        child->findAll(tag, out);
    }
}

namespace {

bool isVoidElement(std::string_view tag)
{
    static constexpr std::string_view voids[] = { "area",  "base", "br",   "col",    "embed", "hr", "img",
                                                  "input", "link", "meta", "source", "track", "wbr" };
    for (std::string_view v : voids) {
        if (v == tag)
            return true;
    }
    return false;
}

} // namespace

std::string HtmlNode::innerHtml() const
{
    std::string out;
    for (const auto &child : _children)
        child->appendOuterHtml(out);
    return out;
}

std::string HtmlNode::outerHtml() const
{
    std::string out;
    appendOuterHtml(out);
    return out;
}

// Recursive, and `out` is shared down the tree so that no text is joined twice, except at a
// document node, which goes through `innerHtml`.
void HtmlNode::appendOuterHtml(std::string &out) const
{
    switch (_type) {
    case Type::Text:
        htmltext::appendHtmlEscaped(out, _text);
        return;
    case Type::Comment:
        out += "<!--" + _text + "-->";
        return;
    case Type::Document:
        out += innerHtml();
        return;
    case Type::Element:
        break;
    }
    out += '<';
    out += _tag;
    for (const auto &[key, value] : _attributes) {
        out += ' ';
        out += key;
        out += "=\"";
        htmltext::appendHtmlEscaped(out, value, true);
        out += '"';
    }
    out += '>';
    // A void element has no end tag in HTML. Should one have been given children in the tree, it
    // is written like any other element so that they are not lost.
    if (isVoidElement(_tag) && _children.empty())
        return;
    for (const auto &child : _children)
        child->appendOuterHtml(out);
    out += "</" + _tag + ">";
}

namespace {

// What of gumbo the parse uses, opened at the first parse.
struct GumboLibrary
{
    // Must stay the first member: members are initialised in the order of declaration, and the
    // symbols below name it.
    LazyLibrary library { BP_GUMBO_SONAME };
    BP_LAZY_SYMBOL(library, kGumboDefaultOptions);
    BP_LAZY_SYMBOL(library, gumbo_parse_with_options);
    BP_LAZY_SYMBOL(library, gumbo_destroy_output);
    BP_LAZY_SYMBOL(library, gumbo_normalized_tagname);
    BP_LAZY_SYMBOL(library, gumbo_tag_from_original_text);
};

// The static is built once, on the first call, and shared by later calls; the language makes that
// first construction thread safe.
const GumboLibrary &gumbo()
{
    static const GumboLibrary functions;
    return functions;
}

// Elements gumbo knows get its normalised name. For others the name is cut out of the source text:
// <My-Tag a="1"> gives "my-tag". The piece points into the text being parsed, so this works only
// while that text is alive.
std::string tagName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo().gumbo_normalized_tagname(element.tag);
    // A local copy, because the next call narrows the piece in place from the whole tag to its
    // name.
    GumboStringPiece piece = element.original_tag;
    gumbo().gumbo_tag_from_original_text(&piece);
    if (piece.length == 0 || !piece.data)
        return "unknown";
    return htmltext::toLowerAscii(std::string_view(piece.data, piece.length));
}

// Copies one node without its children, which `parse` adds later. Returns null for a document
// node, and the caller skips it.
std::unique_ptr<HtmlNode> makeNode(const GumboNode *node)
{
    switch (node->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        auto element = std::make_unique<HtmlNode>(HtmlNode::Type::Element, tagName(node->v.element));
        const GumboVector &attributes = node->v.element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[i]);
            // Names are stored in lower case because `attribute` compares exactly, while gumbo
            // gives some SVG attributes mixed case, such as viewBox.
            if (!element->hasAttribute(attribute->name))
                element->setAttribute(htmltext::toLowerAscii(attribute->name), attribute->value);
        }
        return element;
    }
    // White space between elements is kept as text; without it "<b>a</b> <b>b</b>" would read as
    // "ab".
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
        return std::make_unique<HtmlNode>(HtmlNode::Type::Text, node->v.text.text);
    case GUMBO_NODE_COMMENT:
        return std::make_unique<HtmlNode>(HtmlNode::Type::Comment, node->v.text.text);
    case GUMBO_NODE_DOCUMENT:
        break;
    }
    return nullptr;
}

const GumboVector *childrenOf(const GumboNode *node)
{
    switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
        return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &node->v.element.children;
    default:
        return nullptr;
    }
}

// All text below a gumbo node, without recursion; the text of each table cell ends in a space.
std::string gumboText(const GumboNode *node)
{
    std::string out;
    std::vector<const GumboNode *> stack { node };
    while (!stack.empty()) {
        const GumboNode *current = stack.back();
        stack.pop_back();
        // The null entry is the end-of-cell marker pushed below, not a node.
        if (!current) {
            out += ' ';
            continue;
        }
        // The marker goes on the stack before the cell's children and so comes off after them. Two
        // cells "a" and "b" give "a b ", where plain joining would give "ab".
        if (current->type == GUMBO_NODE_ELEMENT
            && (current->v.element.tag == GUMBO_TAG_TD || current->v.element.tag == GUMBO_TAG_TH))
            stack.push_back(nullptr); // taken after the cell's text
        if (current->type == GUMBO_NODE_TEXT || current->type == GUMBO_NODE_CDATA
            || current->type == GUMBO_NODE_WHITESPACE) {
            out += current->v.text.text;
            continue;
        }
        if (const GumboVector *children = childrenOf(current)) {
            // Last child first, so that the first child is on top of the stack and the text comes
            // out in document order.
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
    return out;
}

} // namespace

HtmlDocument HtmlDocument::parse(std::string_view html)
{
    HtmlDocument document;
    document._root = std::make_unique<HtmlNode>(HtmlNode::Type::Document);
    const GumboLibrary &library = gumbo();
    GumboOptions options = *library.kGumboDefaultOptions;
    options.max_errors = 0; // errors are not read; keep none
    GumboOutput *output = library.gumbo_parse_with_options(&options, html.data(), html.size());

    // Iterative copy: gumbo's tree can be arbitrarily deep.
    struct Frame
    {
        // `depth` is the depth of `target`: 0 for the document, 1 for `html`, 2 for `body`. A
        // child added to the target lies one deeper.
        const GumboNode *source;
        HtmlNode *target;
        int depth;
    };
    std::vector<Frame> stack { { output->document, document._root.get(), 0 } };
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        const GumboVector *children = childrenOf(frame.source);
        if (!children)
            continue;
        // Pushed in reverse so that they are copied in order.
        std::vector<Frame> pending;
        for (unsigned i = 0; i < children->length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children->data[i]);
            std::unique_ptr<HtmlNode> copy = makeNode(child);
            if (!copy)
                continue;
            const bool element = copy->isElement();
            // A table's cells lie three levels below it (section, row, cell): a table without
            // that room is flattened whole, into a place where its text is drawn.
            const int room = element && copy->tag() == "table" ? 3 : 0;
            // With a limit of 200, an ordinary element may still be added to a target at depth 199
            // and then lies at 200. A table needs a target at 196 or less: the table lies at 197,
            // its section at 198, the row at 199 and the cell at 200. Text and comments are not
            // limited, as they add no further levels.
            if (element && frame.depth + room >= maxDepth) {
                // Too deep: the element is replaced by its text.
                frame.target->appendText(gumboText(child));
                continue;
            }
            // Siblings are attached here in source order, before any of their own children are
            // visited. The stack therefore decides only which subtree is filled first.
            HtmlNode *added = frame.target->appendChild(std::move(copy));
            if (element)
                pending.push_back({ child, added, frame.depth + 1 });
        }
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            stack.push_back(*it);
    }
    // Takes the same options as the parse, since they carry the matching deallocator. All names
    // and texts have been copied into strings by now, so the document keeps no pointer into
    // gumbo's memory.
    library.gumbo_destroy_output(&options, output);
    return document;
}

// Looks through the children because comments can stand beside `html` at the top level.
HtmlNode *HtmlDocument::htmlElement() const
{
    for (const auto &child : _root->children()) {
        if (child->isElement("html"))
            return child.get();
    }
    return nullptr;
}

// Null when there is no `html` or it has no `body` child, so check the result before use.
HtmlNode *HtmlDocument::body() const
{
    HtmlNode *html = htmlElement();
    if (!html)
        return nullptr;
    for (const auto &child : html->children()) {
        if (child->isElement("body"))
            return child.get();
    }
    return nullptr;
}
