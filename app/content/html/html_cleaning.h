#pragma once

#include "html_dom.h"

#include <string>
#include <string_view>
#include <vector>

// The cleaning that question HTML goes through before it is drawn: utility classes and width and
// height attributes become inline style, empty blocks keep their line and trailing empty content
// is dropped. Works on the parsed document in place.
class HtmlCleaning
{
public:
    // Parses the text as a full document and runs the four passes in order. Render from the
    // document's `html` element.
    static HtmlDocument purifyData(std::string_view html);

    // Pass 1: utility and spacing classes, appended to the inline style.
    static void applyClassStyleCompatibility(HtmlNode *root);
    // The declarations of a spacing class such as "mx-3" (empty for any other name, and for a
    // number too large to double in 64 bits).
    static std::vector<std::string> spacingClassToDeclarations(std::string_view className);
    // Appends the declarations after the element's own style: "own; a; b;".
    static void appendInlineStyle(HtmlNode *element, const std::vector<std::string> &declarations);

    // Pass 2: width and height attributes, appended to the inline style unless it states them.
    static void applyDimensionAttributeCompatibility(HtmlNode *root);
    // The CSS value of a width or height attribute, or an empty text for none.
    static std::string dimensionAttributeToCss(const std::string *value);

    // Pass 3: an empty `p` or `div` gets a `br` so that it keeps its line.
    static void preserveEmptyBlockSpacing(HtmlNode *root);

    // Pass 4: empty paragraphs, breaks and blank text at the end of the body and of each block go.
    static void removeTrailingEmptySpacing(HtmlDocument &document);
    static void trimTrailingEmptyNodes(HtmlNode *node);
    static void trimTrailingEmptyInlineNodes(HtmlNode *node);
    static bool isTrailingEmptyNode(const HtmlNode *node);
    static bool isWhitespaceOnly(std::string_view text);
};
