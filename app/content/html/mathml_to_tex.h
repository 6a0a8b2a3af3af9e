#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HtmlNode;

// Turns a MathML `math` element (presentation markup, content markup, or either with a TeX
// annotation) into one TeX text for the TeX renderer. Never fails: what it cannot interpret it
// passes through as the conversion of its children.
class MathmlToTex
{
public:
    // The TeX of a `math` element: its first TeX annotation when that is not blank, else the
    // conversion of the MathML.
    static std::string mathElementToTex(const HtmlNode *element);
    // The text of the first `annotation` whose encoding contains "tex" (any case); none when
    // there is no such annotation.
    static std::optional<std::string> extractTexAnnotation(const HtmlNode *element);
    // The text so far followed by the conversion of the node.
    static std::string parseMathRecursive(const HtmlNode *node, std::string textSoFar);
    // The conversion of a content-markup `apply` from its element children.
    static std::string parseContentApply(const std::vector<HtmlNode *> &children);
    // A token's text: a table value, a written-out entity ("&alpha;" gives "\alpha"), or the text
    // with the characters that TeX treats specially escaped.
    static std::string tokenTextToTex(std::string_view text);
    // Text for "\text{...}": backslash, braces, $, &, #, _ and % escaped.
    static std::string escapeTexText(std::string_view text);
    // Unicode symbols to TeX commands, outside "\text{...}".
    static std::string normalizeTex(std::string_view tex);

    // True when the braces (unescaped) and the \left/\right pairs of the TeX are balanced.
    static bool isBalanced(std::string_view tex);

    // An entry of the conversion tables: "token" (whole token texts), "symbol" (Unicode symbols)
    // or "operator" (content-markup elements), what it converts and its TeX.
    struct TableEntry
    {
        std::string_view table;
        std::string_view key;
        std::string_view tex;
    };
    // Every entry of the three tables, for checks over all of them.
    static std::vector<TableEntry> conversionTables();
};
