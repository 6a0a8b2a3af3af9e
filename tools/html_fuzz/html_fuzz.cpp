// libFuzzer target: any bytes as question HTML through cleaning, MathML to TeX, the table
// decisions and the rich-text serialiser. Besides crashes and hangs it stops on output that would
// break the renderer: converted TeX that is unbalanced or holds an unescaped percent sign, a
// formula placeholder that does not read back, or a block whose tables do not close.
#include "content/html/html_cleaning.h"
#include "content/html/html_table.h"
#include "content/html/html_text.h"
#include "content/html/mathml_to_tex.h"
#include "content/html/rich_text_serialiser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "html_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool hasUnescapedPercent(std::string_view tex)
{
    for (size_t i = 0; i < tex.size(); ++i) {
        if (tex[i] == '\\')
            ++i;
        else if (tex[i] == '%')
            return true;
    }
    return false;
}

size_t count(std::string_view text, std::string_view what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view html(reinterpret_cast<const char *>(data), size);
    const HtmlDocument document = HtmlCleaning::purifyData(html);

    std::vector<HtmlNode *> maths;
    document.root()->findAll("math", maths);
    for (const HtmlNode *math : maths) {
        const std::string tex = MathmlToTex::mathElementToTex(math);
        const std::optional<std::string> annotation = MathmlToTex::extractTexAnnotation(math);
        if (annotation && !htmltext::isBlank(*annotation))
            continue; // authored TeX is passed on as written
        if (!MathmlToTex::isBalanced(tex))
            fail("unbalanced TeX", tex);
        if (hasUnescapedPercent(tex))
            fail("unescaped percent sign", tex);
    }

    std::vector<HtmlNode *> tables;
    document.root()->findAll("table", tables);
    for (const HtmlNode *table : tables) {
        (void)HtmlTable::shouldUseAppRenderer(table);
        const HtmlTable::Grid grid = HtmlTable::layout(table);
        for (const HtmlTable::GridCell &cell : grid.cells) {
            if (cell.column < 0 || cell.column + cell.columnSpan > grid.columns || cell.rowSpan < 1)
                fail("cell outside the grid", std::to_string(cell.row) + "," + std::to_string(cell.column));
        }
    }

    // Content images pass with their own source; one that looks like a formula is not ours to read.
    std::vector<HtmlNode *> images;
    document.root()->findAll("img", images);
    bool foreignPlaceholder = false;
    for (const HtmlNode *image : images)
        foreignPlaceholder = foreignPlaceholder || image->attributeOr("src").find("image://tex/") != std::string::npos;

    for (const RichTextBlock &block : RichTextSerialiser::serialise(document)) {
        if (count(block.html, "<table") != count(block.html, "</table>"))
            fail("unclosed table", block.html);
        const std::string_view marker = "<img src=\"image://tex/";
        for (size_t at = block.html.find(marker); !foreignPlaceholder && at != std::string::npos;
             at = block.html.find(marker, at + 1)) {
            const size_t start = at + 10;
            const size_t end = block.html.find('"', start);
            if (!MathPlaceholder::fromSource(std::string_view(block.html).substr(start, end - start)))
                fail("placeholder does not read back", block.html.substr(start, end - start));
        }
    }
    return 0;
}
