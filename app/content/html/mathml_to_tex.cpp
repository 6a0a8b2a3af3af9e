#include "mathml_to_tex.h"

#include "html_dom.h"
#include "html_text.h"

#include <algorithm>

namespace {

struct Pair
{
    std::string_view key;
    std::string_view value;
};

// Unicode symbols and their TeX; every replacement but the first ends in a space so that a
// following letter does not join the command.
constexpr Pair symbolTable[] = {
    { "\u2212", "-" },         { "\u00D7", "\\times " }, { "\u00F7", "\\div " },   { "\u00B7", "\\cdot " },
    { "\u00B1", "\\pm " },     { "\u2264", "\\le " },    { "\u2265", "\\ge " },    { "\u2260", "\\ne " },
    { "\u2248", "\\approx " }, { "\u221E", "\\infty " }, { "\u03C0", "\\pi " },    { "\u03B8", "\\theta " },
    { "\u03B1", "\\alpha " },  { "\u03B2", "\\beta " },  { "\u03B3", "\\gamma " }, { "\u03B4", "\\delta " },
};

// Whole token texts and their TeX (the symbol table follows these).
constexpr Pair tokenTable[] = {
    { "sin", "\\sin" }, { "sinh", "\\sinh" }, { "csc", "\\csc" }, { "csch", "\\operatorname{csch}" },
    { "cos", "\\cos" }, { "cosh", "\\cosh" }, { "sec", "\\sec" }, { "sech", "\\operatorname{sech}" },
    { "tan", "\\tan" }, { "tanh", "\\tanh" }, { "cot", "\\cot" }, { "coth", "\\coth" },
    { "log", "\\log" }, { "ln", "\\ln" },     { "{", "\\{" },     { "}", "\\}" },
};

// Content-markup operators and constants, used for a lone element of that name and for the
// operator of an `apply` that has no rule of its own.
constexpr Pair operatorTable[] = {
    { "plus", "+" },
    { "minus", "-" },
    { "times", "\\times " },
    { "divide", "\\div " },
    { "power", "^" },
    { "root", "\\sqrt" },
    { "eq", "=" },
    { "neq", "\\ne " },
    { "lt", "<" },
    { "leq", "\\le " },
    { "gt", ">" },
    { "geq", "\\ge " },
    { "equivalent", "\\equiv " },
    { "approx", "\\approx " },
    { "factorial", "!" },
    { "sum", "\\sum " },
    { "product", "\\prod " },
    { "int", "\\int " },
    { "partialdiff", "\\partial " },
    { "forall", "\\forall " },
    { "exists", "\\exists " },
    { "not", "\\neg " },
    { "and", "\\land " },
    { "or", "\\lor " },
    { "xor", "\\oplus " },
    { "implies", "\\Rightarrow " },
    { "union", "\\cup " },
    { "intersect", "\\cap " },
    { "in", "\\in " },
    { "notin", "\\notin " },
    { "subset", "\\subset " },
    { "prsubset", "\\subsetneq " },
    { "notsubset", "\\not\\subset " },
    { "cartesianproduct", "\\times " },
    { "sin", "\\sin" },
    { "cos", "\\cos" },
    { "tan", "\\tan" },
    { "sec", "\\sec" },
    { "csc", "\\csc" },
    { "cot", "\\cot" },
    { "sinh", "\\sinh" },
    { "cosh", "\\cosh" },
    { "tanh", "\\tanh" },
    { "log", "\\log" },
    { "ln", "\\ln" },
    { "min", "\\min" },
    { "max", "\\max" },
    { "determinant", "\\det" },
    { "laplacian", "\\Delta" },
    { "transpose", "^{T}" },
    { "mean", "\\operatorname{mean}" },
    { "median", "\\operatorname{median}" },
    { "mode", "\\operatorname{mode}" },
    { "variance", "\\operatorname{variance}" },
    { "sdev", "\\operatorname{sdev}" },
    { "selector", "\\operatorname{selector}" },
    { "curl", "\\operatorname{curl}" },
    { "grad", "\\operatorname{grad}" },
    { "divergence", "\\operatorname{div}" },
    { "true", "\\mathrm{true}" },
    { "false", "\\mathrm{false}" },
    { "emptyset", "\\emptyset" },
    { "integers", "\\mathbb{Z}" },
    { "reals", "\\mathbb{R}" },
    { "rationals", "\\mathbb{Q}" },
    { "naturalnumbers", "\\mathbb{N}" },
    { "complexes", "\\mathbb{C}" },
    { "pi", "\\pi" },
    { "exponentiale", "e" },
    { "imaginaryi", "i" },
    { "infinity", "\\infty" },
    { "notanumber", "\\mathrm{NaN}" },
    // Alone (not applied) these name the operation; applied they have rules of their own.
    { "card", "\\operatorname{card}" },
    { "diff", "\\operatorname{diff}" },
};

const std::string_view *lookup(const Pair *begin, const Pair *end, std::string_view key)
{
    for (const Pair *p = begin; p != end; ++p) {
        if (p->key == key)
            return &p->value;
    }
    return nullptr;
}

template <size_t N>
const std::string_view *lookup(const Pair (&table)[N], std::string_view key)
{
    return lookup(table, table + N, key);
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view tag, std::initializer_list<std::string_view> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether the TeX ends in a control word ("\sin", not the control symbol "\\" before letters).
bool endsInControlWord(std::string_view tex)
{
    size_t letters = 0;
    while (letters < tex.size() && isAsciiLetter(tex[tex.size() - 1 - letters]))
        ++letters;
    if (letters == 0)
        return false;
    size_t backslashes = 0;
    while (letters + backslashes < tex.size() && tex[tex.size() - 1 - letters - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// Appends a piece of TeX; a space keeps a letter that follows a control word out of its name
// ("\sin" then "x" is "\sin x", not the unknown "\sinx").
void appendTex(std::string &out, std::string_view piece)
{
    if (!piece.empty() && isAsciiLetter(piece.front()) && endsInControlWord(out))
        out += ' ';
    out += piece;
}

// Plain token text in math mode: characters that TeX reads as markup are escaped so that the
// text shows as written and cannot unbalance the formula.
void appendMathEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\backslash ";
            break;
        case '{':
        case '}':
        case '%':
        case '#':
        case '$':
        case '&':
        case '_':
            out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
}

// A delimiter of `mfenced` as TeX accepts it after \left or \right.
std::string fenceDelimiter(const std::string *attribute, std::string_view fallback)
{
    const std::string_view value = attribute ? htmltext::trimmed(*attribute) : fallback;
    static constexpr Pair delimiters[] = {
        { "(", "(" },
        { ")", ")" },
        { "[", "[" },
        { "]", "]" },
        { "|", "|" },
        { "/", "/" },
        { ".", "." },
        { "{", "\\{" },
        { "}", "\\}" },
        { "\\", "\\backslash " },
        { "<", "\\langle " },
        { ">", "\\rangle " },
        { "\u27E8", "\\langle " },
        { "\u27E9", "\\rangle " },
        { "\u2329", "\\langle " },
        { "\u232A", "\\rangle " },
        { "\u2016", "\\| " },
        { "||", "\\| " },
        { "\u2225", "\\| " },
        { "\u2223", "|" },
        { "\u230A", "\\lfloor " },
        { "\u230B", "\\rfloor " },
        { "\u2308", "\\lceil " },
        { "\u2309", "\\rceil " },
    };
    if (const std::string_view *known = lookup(delimiters, value))
        return std::string(*known);
    return "."; // empty, or nothing TeX can stretch
}

class Converter
{
public:
    void node(const HtmlNode *node, std::string &out);
    std::string of(const HtmlNode *node)
    {
        std::string out;
        this->node(node, out);
        return out;
    }
    void children(const HtmlNode *node, std::string &out)
    {
        for (const auto &child : node->children())
            this->node(child.get(), out);
    }
    void elementChildren(const std::vector<HtmlNode *> &elements, std::string &out)
    {
        for (const HtmlNode *child : elements)
            node(child, out);
    }
    void joined(const std::vector<HtmlNode *> &elements, size_t from, std::string_view separator, std::string &out)
    {
        for (size_t i = from; i < elements.size(); ++i) {
            if (i > from)
                appendTex(out, separator);
            node(elements[i], out);
        }
    }
    void multiscripts(const std::vector<HtmlNode *> &elements, std::string &out);
    std::string apply(const std::vector<HtmlNode *> &elements);
    std::string diff(const std::vector<HtmlNode *> &elements);
};

void Converter::node(const HtmlNode *n, std::string &out)
{
    if (n->isText()) {
        appendTex(out, MathmlToTex::tokenTextToTex(n->text()));
        return;
    }
    if (!n->isElement())
        return;
    const std::string &tag = n->tag();
    if (isOneOf(tag,
                { "math", "mrow", "mstyle", "merror", "mpadded", "mphantom", "menclose", "reln", "lambda", "condition",
                  "domainofapplication", "lowlimit", "uplimit", "bvar", "degree", "logbase", "interval", "list",
                  "set" })) {
        children(n, out);
        return;
    }
    if (tag == "maction") {
        const std::vector<HtmlNode *> elements = n->elementChildren();
        if (elements.empty())
            return;
        long long selection = 1;
        if (const std::string *attribute = n->attribute("selection"))
            selection = htmltext::parseInteger(*attribute).value_or(1);
        selection = std::clamp<long long>(selection, 1, static_cast<long long>(elements.size()));
        node(elements[static_cast<size_t>(selection - 1)], out);
        return;
    }
    if (tag == "semantics") {
        const std::vector<HtmlNode *> elements = n->elementChildren();
        for (const HtmlNode *child : elements) {
            if (child->tag() != "annotation" && child->tag() != "annotation-xml") {
                node(child, out);
                return;
            }
        }
        if (!elements.empty())
            node(elements.front(), out);
        return;
    }
    if (isOneOf(tag, { "annotation", "annotation-xml", "none", "maligngroup", "malignmark", "mprescripts" }))
        return;

    const std::vector<HtmlNode *> c = n->elementChildren();
    const size_t count = c.size();
    if ((tag == "msup" || tag == "mover") && count == 2) {
        node(c[0], out);
        out += "^{";
        node(c[1], out);
        out += '}';
        return;
    }
    if ((tag == "msub" || tag == "munder") && count == 2) {
        node(c[0], out);
        out += "_{";
        node(c[1], out);
        out += '}';
        return;
    }
    if ((tag == "msubsup" || tag == "munderover") && count == 3) {
        node(c[0], out);
        out += "_{";
        node(c[1], out);
        out += "}^{";
        node(c[2], out);
        out += '}';
        return;
    }
    if (tag == "mfrac" && count == 2) {
        out += "\\frac{";
        node(c[0], out);
        out += "}{";
        node(c[1], out);
        out += '}';
        return;
    }
    if (tag == "mlongdiv" && count == 4) {
        node(c[0], out);
        out += "\\overline{)";
        node(c[2], out);
        out += '}';
        return;
    }
    if (tag == "msqrt") {
        out += "\\sqrt{";
        elementChildren(c, out);
        out += '}';
        return;
    }
    if (tag == "mroot" && count == 2) {
        out += "\\sqrt[";
        node(c[1], out);
        out += "]{";
        node(c[0], out);
        out += '}';
        return;
    }
    if (tag == "mfenced") {
        out += "\\left";
        out += fenceDelimiter(n->attribute("open"), "(");
        std::string separator;
        if (const std::string *separators = n->attribute("separators"))
            appendMathEscaped(separator, *separators);
        else
            separator = ", ";
        joined(c, 0, separator, out);
        out += "\\right";
        out += fenceDelimiter(n->attribute("close"), ")");
        return;
    }
    if (isOneOf(tag, { "mi", "mn", "mo", "ci", "cn", "csymbol" })) {
        appendTex(out, MathmlToTex::tokenTextToTex(n->textContent()));
        return;
    }
    if (isOneOf(tag, { "mtext", "ms", "cs" })) {
        out += "\\text{";
        out += MathmlToTex::escapeTexText(htmltext::trimmed(n->textContent()));
        out += '}';
        return;
    }
    if (tag == "mspace") {
        out += "\\,";
        return;
    }
    if (isOneOf(tag, { "mtable", "matrix", "vector" })) {
        out += "\\begin{matrix}";
        joined(c, 0, " \\\\ ", out);
        out += "\\end{matrix}";
        return;
    }
    if (tag == "mtr" || tag == "matrixrow") {
        joined(c, 0, " & ", out);
        return;
    }
    if (tag == "mlabeledtr") {
        joined(c, count >= 2 ? 1 : 0, " & ", out);
        return;
    }
    if (tag == "mtd") {
        elementChildren(c, out);
        return;
    }
    if (tag == "mmultiscripts" && count >= 1) {
        multiscripts(c, out);
        return;
    }
    if (tag == "apply") {
        appendTex(out, apply(c));
        return;
    }
    if (tag == "piecewise") {
        out += "\\begin{cases}";
        joined(c, 0, " \\\\ ", out);
        out += "\\end{cases}";
        return;
    }
    if (tag == "piece" && count >= 2) {
        node(c[0], out);
        out += " & ";
        node(c[1], out);
        return;
    }
    if (tag == "otherwise" && count >= 1) {
        node(c[0], out);
        out += " & \\text{otherwise}";
        return;
    }
    if (const std::string_view *value = lookup(operatorTable, tag)) {
        appendTex(out, *value);
        return;
    }
    children(n, out);
}

// A script slot: a single character as it is, anything longer in braces so that all of it is
// raised or lowered.
std::string script(const std::string &text)
{
    if (text.size() == 1)
        return text;
    return "{" + text + "}";
}

void Converter::multiscripts(const std::vector<HtmlNode *> &c, std::string &out)
{
    std::string slots[2][2]; // [prescript][superscript]
    bool pre = false;
    bool super = false;
    for (size_t i = 1; i < c.size(); ++i) {
        if (c[i]->isElement("mprescripts")) {
            pre = true;
            super = false;
            continue;
        }
        node(c[i], slots[pre][super]);
        super = !super;
    }
    out += "{}";
    if (!slots[1][0].empty())
        out += "_" + script(slots[1][0]);
    if (!slots[1][1].empty())
        out += "^" + script(slots[1][1]);
    out += ' ';
    node(c[0], out);
    if (!slots[0][0].empty())
        out += "_" + script(slots[0][0]);
    if (!slots[0][1].empty())
        out += "^" + script(slots[0][1]);
    out += ' ';
}

std::string joinStrings(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            appendTex(out, separator);
        appendTex(out, parts[i]);
    }
    return out;
}

bool isSimpleOperand(const HtmlNode *node)
{
    return isOneOf(node->tag(), { "ci", "cn", "csymbol", "mi", "mn" });
}

std::string Converter::diff(const std::vector<HtmlNode *> &c)
{
    std::string variable;
    std::string degree;
    std::vector<const HtmlNode *> operands;
    for (size_t i = 1; i < c.size(); ++i) {
        if (!c[i]->isElement("bvar")) {
            operands.push_back(c[i]);
            continue;
        }
        for (const auto &child : c[i]->children()) {
            if (child->isElement("degree"))
                children(child.get(), degree);
            else
                node(child.get(), variable);
        }
    }
    std::string operand;
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i > 0)
            operand += ',';
        node(operands[i], operand);
    }
    if (operands.size() > 1 || (operands.size() == 1 && !isSimpleOperand(operands[0])))
        operand = "\\left(" + operand + "\\right)";
    if (variable.empty())
        return operand.empty() ? std::string("\\operatorname{diff}") : operand + "'";
    const std::string power = degree.empty() ? std::string() : "^{" + degree + "}";
    return "\\frac{d" + power + "}{d" + variable + power + "}" + operand;
}

std::string Converter::apply(const std::vector<HtmlNode *> &c)
{
    if (c.empty())
        return {};
    const HtmlNode *op = c.front();
    std::string name = op->tag();
    std::string shown; // how a name without a rule of its own is written
    if (name == "ci" || name == "csymbol") {
        const std::string text = op->textContent();
        name = std::string(htmltext::trimmed(text));
        shown = MathmlToTex::tokenTextToTex(text);
    } else if (const std::string_view *value = lookup(operatorTable, name)) {
        shown = std::string(*value);
    } else {
        appendMathEscaped(shown, name);
    }
    if (name == "diff")
        return diff(c);
    std::vector<std::string> operands;
    for (size_t i = 1; i < c.size(); ++i)
        operands.push_back(of(c[i]));
    const size_t n = operands.size();
    const auto concatenated = [&] { return joinStrings(operands, ""); };

    if (name == "plus")
        return joinStrings(operands, "+");
    if (name == "minus")
        return n == 1 ? "-" + operands[0] : joinStrings(operands, "-");
    if (name == "times")
        return joinStrings(operands, "\\times ");
    if (name == "divide")
        return n < 2 ? joinStrings(operands, "/") : "\\frac{" + operands[0] + "}{" + operands[1] + "}";
    if (name == "power")
        return n < 2 ? joinStrings(operands, "^") : operands[0] + "^{" + operands[1] + "}";
    if (name == "root") {
        // A degree element is the index, wherever it stands; the other operands are the radicand.
        const auto degree =
            std::find_if(c.begin() + 1, c.end(), [](const HtmlNode *child) { return child->isElement("degree"); });
        if (degree != c.end()) {
            std::string radicand;
            for (auto it = c.begin() + 1; it != c.end(); ++it) {
                if (it != degree)
                    node(*it, radicand);
            }
            return "\\sqrt[" + of(*degree) + "]{" + radicand + "}";
        }
        return n < 2 ? "\\sqrt{" + concatenated() + "}" : "\\sqrt[" + operands[1] + "]{" + operands[0] + "}";
    }
    static constexpr Pair relations[] = { { "eq", "=" },      { "neq", "\\ne " }, { "lt", "<" },
                                          { "leq", "\\le " }, { "gt", ">" },      { "geq", "\\ge " } };
    if (const std::string_view *relation = lookup(relations, name))
        return joinStrings(operands, *relation);
    if (name == "abs")
        return "\\left|" + concatenated() + "\\right|";
    if (name == "card")
        return "\\left|" + concatenated() + "\\right|";
    if (name == "factorial")
        return n == 0 ? std::string("!") : operands[0] + "!";
    if (name == "floor")
        return "\\left\\lfloor " + concatenated() + " \\right\\rfloor";
    if (name == "ceiling")
        return "\\left\\lceil " + concatenated() + " \\right\\rceil";
    if (isOneOf(name, { "sin", "cos", "tan", "sec", "csc", "cot", "sinh", "cosh", "tanh", "log", "ln" }))
        return "\\" + name + "\\left(" + joinStrings(operands, ",") + "\\right)";
    if (op->tag() == "ci" || op->tag() == "csymbol") {
        if (const std::string_view *value = lookup(operatorTable, name))
            shown = std::string(*value);
    }
    return shown + "\\left(" + joinStrings(operands, ",") + "\\right)";
}

} // namespace

std::string MathmlToTex::mathElementToTex(const HtmlNode *element)
{
    if (const std::optional<std::string> annotation = extractTexAnnotation(element)) {
        const std::string_view tex = htmltext::trimmed(*annotation);
        if (!tex.empty())
            return normalizeTex(tex);
    }
    return normalizeTex(parseMathRecursive(element, {}));
}

std::optional<std::string> MathmlToTex::extractTexAnnotation(const HtmlNode *element)
{
    std::vector<HtmlNode *> annotations;
    element->findAll("annotation", annotations);
    for (const HtmlNode *annotation : annotations) {
        if (htmltext::toLowerAscii(annotation->attributeOr("encoding")).find("tex") != std::string::npos)
            return annotation->textContent();
    }
    return std::nullopt;
}

std::string MathmlToTex::parseMathRecursive(const HtmlNode *node, std::string textSoFar)
{
    Converter().node(node, textSoFar);
    return textSoFar;
}

std::string MathmlToTex::parseContentApply(const std::vector<HtmlNode *> &children)
{
    return Converter().apply(children);
}

std::string MathmlToTex::tokenTextToTex(std::string_view text)
{
    const std::string_view token = htmltext::trimmed(text);
    if (const std::string_view *value = lookup(tokenTable, token))
        return std::string(*value);
    if (const std::string_view *value = lookup(symbolTable, token))
        return std::string(*value);
    // A written-out entity: "&alpha;" is the command \alpha. Only a name of letters makes a command.
    if (token.size() > 2 && token.front() == '&' && token.back() == ';') {
        const std::string_view name = token.substr(1, token.size() - 2);
        if (std::all_of(name.begin(), name.end(), isAsciiLetter))
            return "\\" + std::string(name);
    }
    std::string out;
    appendMathEscaped(out, token);
    return out;
}

std::string MathmlToTex::escapeTexText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\textbackslash{}";
            break;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '_':
        case '%':
            out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string MathmlToTex::normalizeTex(std::string_view tex)
{
    std::string out;
    out.reserve(tex.size() + 16);
    size_t i = 0;
    while (i < tex.size()) {
        const char c = tex[i];
        if (c == '\\') {
            size_t end = i + 1;
            while (end < tex.size() && isAsciiLetter(tex[end]))
                ++end;
            if (end == i + 1 && end < tex.size())
                ++end; // a one-character command such as \{ or \\ .
            const std::string_view command = tex.substr(i, end - i);
            out += command;
            i = end;
            if (command != "\\text")
                continue;
            size_t open = i;
            while (open < tex.size() && (tex[open] == ' '))
                ++open;
            if (open >= tex.size() || tex[open] != '{')
                continue;
            // Copy the group as it is: a symbol inside text stays a character.
            size_t k = open + 1;
            int depth = 1;
            while (k < tex.size() && depth > 0) {
                if (tex[k] == '\\' && k + 1 < tex.size()) {
                    k += 2;
                    continue;
                }
                if (tex[k] == '{')
                    ++depth;
                else if (tex[k] == '}')
                    --depth;
                ++k;
            }
            out += tex.substr(i, k - i);
            i = k;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            bool replaced = false;
            for (const Pair &symbol : symbolTable) {
                if (tex.substr(i, symbol.key.size()) == symbol.key) {
                    out += symbol.value;
                    i += symbol.key.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::vector<MathmlToTex::TableEntry> MathmlToTex::conversionTables()
{
    std::vector<TableEntry> entries;
    for (const Pair &pair : tokenTable)
        entries.push_back({ "token", pair.key, pair.value });
    for (const Pair &pair : symbolTable)
        entries.push_back({ "symbol", pair.key, pair.value });
    for (const Pair &pair : operatorTable)
        entries.push_back({ "operator", pair.key, pair.value });
    return entries;
}

bool MathmlToTex::isBalanced(std::string_view tex)
{
    long braces = 0;
    long fences = 0;
    for (size_t i = 0; i < tex.size(); ++i) {
        const char c = tex[i];
        if (c == '\\') {
            size_t end = i + 1;
            while (end < tex.size() && isAsciiLetter(tex[end]))
                ++end;
            const std::string_view name = tex.substr(i + 1, end - i - 1);
            if (name == "left")
                ++fences;
            else if (name == "right" && --fences < 0)
                return false;
            i = name.empty() ? i + 1 : end - 1; // skip an escaped character or the command name
            continue;
        }
        if (c == '{')
            ++braces;
        else if (c == '}' && --braces < 0)
            return false;
    }
    return braces == 0 && fences == 0;
}
