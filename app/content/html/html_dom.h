#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small mutable document tree made from an HTML5 parse (gumbo). Text is UTF-8; tag and
// attribute names are lower case. The cleaning passes change it in place; the MathML converter,
// the table logic and the rich-text serialiser read it.
class HtmlNode
{
public:
    enum class Type { Document, Element, Text, Comment };

    explicit HtmlNode(Type type, std::string nameOrText = {});
    HtmlNode(const HtmlNode &) = delete;
    HtmlNode &operator=(const HtmlNode &) = delete;

    Type type() const { return _type; }
    bool isElement() const { return _type == Type::Element; }
    bool isText() const { return _type == Type::Text; }
    bool isElement(std::string_view tag) const { return _type == Type::Element && _tag == tag; }

    // Element tag name (lower case); empty for other nodes.
    const std::string &tag() const { return _tag; }
    // Text of a text or comment node.
    const std::string &text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }

    const std::vector<std::pair<std::string, std::string>> &attributes() const { return _attributes; }
    bool hasAttribute(std::string_view name) const;
    // The value, or nullptr when the attribute is absent.
    const std::string *attribute(std::string_view name) const;
    // The value, or an empty text when absent.
    std::string attributeOr(std::string_view name, std::string_view fallback = {}) const;
    void setAttribute(std::string_view name, std::string value);

    HtmlNode *parent() const { return _parent; }
    const std::vector<std::unique_ptr<HtmlNode>> &children() const { return _children; }
    HtmlNode *appendChild(std::unique_ptr<HtmlNode> child);
    HtmlNode *appendElement(std::string tag);
    HtmlNode *appendText(std::string text);
    void removeLastChild();
    HtmlNode *lastChild() const { return _children.empty() ? nullptr : _children.back().get(); }
    bool hasChildElement() const;
    // Element children only, in order.
    std::vector<HtmlNode *> elementChildren() const;

    // All text inside the node (text nodes only, comments left out), in document order.
    std::string textContent() const;
    void appendTextContent(std::string &out) const;

    // The first descendant element (document order, the node itself excluded) with this tag.
    HtmlNode *findFirst(std::string_view tag) const;
    // Every descendant element with this tag, in document order.
    void findAll(std::string_view tag, std::vector<HtmlNode *> &out) const;

    // HTML text of the node's children, as parsed (no cleaning of its own): used by tests and
    // diagnostics.
    std::string innerHtml() const;
    std::string outerHtml() const;

private:
    void appendOuterHtml(std::string &out) const;

    Type _type;
    std::string _tag;
    std::string _text;
    std::vector<std::pair<std::string, std::string>> _attributes;
    std::vector<std::unique_ptr<HtmlNode>> _children;
    HtmlNode *_parent = nullptr;
};

// A parsed document. The parser adds `html`, `head` and `body` around a fragment.
class HtmlDocument
{
public:
    // Elements nested deeper than this are flattened into their ancestor at this depth, so
    // that every walk over the tree stays within a small stack. A table flattened whole where its
    // cells would pass the depth keeps its text where it is drawn.
    static constexpr int maxDepth = 200;

    static HtmlDocument parse(std::string_view html);

    HtmlNode *root() const { return _root.get(); }
    HtmlNode *htmlElement() const;
    HtmlNode *body() const;

private:
    std::unique_ptr<HtmlNode> _root;
};
