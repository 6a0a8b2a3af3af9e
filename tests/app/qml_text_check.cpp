/*
 * Finds bindings in QML files that could put changing text on the screen as markup. checkQmlTexts
 * reads the sources, has qmldom dump their code model as JSON, and registers each file and inline
 * component in a Checker. walk then runs over the components, first repeatedly without findings
 * until the forwarded table stops growing, then once more to collect findings. For a binding that
 * isLiteral does not accept, drawnBy follows the type down to a Qt type, qtDrawn names the sink
 * there, and applyItem corrects it by what the items on the way set.
 */
#include "qml_text_check.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// How an item's property reaches the screen.
enum class Sink {
    None,        // drawn as plain text, or not drawn
    Format,      // drawn as markup (a Text or Label without the plain form, a rich TextEdit)
    Content,     // drawn as markup by the control itself, until it has a contentItem of its own
    Header,      // a title drawn as markup, until the item has a header (label) of its own
    Placeholder, // a placeholder, drawn as markup whatever the item sets
    Model,       // the entries of a combo box, drawn as markup until it has a delegate of its own
    Fixed,       // drawn as markup wherever it goes (an Action's text, a Menu's title)
};

struct Drawn
{
    Sink sink = Sink::None;
    // A Text-like item: its textFormat binding decides between plain and markup.
    bool formatDecides = false;
    // Whether the using item's own bindings count (not through an alias or a forwarded property).
    bool itemDecides = true;
};

// walk looks at these on items of any type; a property with another name is looked at only once
// the forwarded table holds it.
const QStringList checkedProperties { QStringLiteral("text"), QStringLiteral("title"),
                                      QStringLiteral("placeholderText"), QStringLiteral("model") };

// What Qt's own types (Qt Quick, and Qt Quick Controls in the Material style) do with a property
// when the item sets nothing else.
Drawn qtDrawn(const QString &type, const QString &property)
{
    static const QSet<QString> textItems { QStringLiteral("Text"), QStringLiteral("Label") };
    static const QSet<QString> editItems { QStringLiteral("TextEdit"), QStringLiteral("TextArea") };
    static const QSet<QString> controls {
        QStringLiteral("Button"),         QStringLiteral("ToolButton"),     QStringLiteral("RoundButton"),
        QStringLiteral("DelayButton"),    QStringLiteral("CheckBox"),       QStringLiteral("RadioButton"),
        QStringLiteral("Switch"),         QStringLiteral("TabButton"),      QStringLiteral("ItemDelegate"),
        QStringLiteral("CheckDelegate"),  QStringLiteral("RadioDelegate"),  QStringLiteral("SwitchDelegate"),
        QStringLiteral("SwipeDelegate"),  QStringLiteral("MenuItem"),       QStringLiteral("MenuBarItem"),
        QStringLiteral("ToolTip"),
    };
    if (property == QLatin1String("text")) {
        if (textItems.contains(type))
            return { Sink::Format, true };
        // Text and Label count as markup until textFormat says otherwise, while these start out
        // plain and turn to markup only when textFormat asks for it, so both let the format
        // decide.
        if (editItems.contains(type))
            return { Sink::None, true };
        if (controls.contains(type))
            return { Sink::Content };
        if (type == QLatin1String("Action"))
            return { Sink::Fixed };
    } else if (property == QLatin1String("title")) {
        if (type == QLatin1String("Dialog") || type == QLatin1String("GroupBox"))
            return { Sink::Header };
        if (type == QLatin1String("Menu"))
            return { Sink::Fixed };
    } else if (property == QLatin1String("placeholderText")) {
        if (type == QLatin1String("TextField") || type == QLatin1String("TextArea"))
            return { Sink::Placeholder };
    } else if (property == QLatin1String("model")) {
        if (type == QLatin1String("ComboBox"))
            return { Sink::Model };
    }
    return {};
}

QString adviceFor(Sink sink)
{
    switch (sink) {
    case Sink::Format:
        return QStringLiteral("set textFormat: Text.PlainText (or mark the program's own rich text)");
    case Sink::Content:
        return QStringLiteral("the control draws its text as markup: give it a contentItem that shows plain text");
    case Sink::Header:
        return QStringLiteral("the title is drawn as markup: give the item a header that shows plain text");
    case Sink::Model:
        return QStringLiteral("the entries are drawn as markup: give the combo box a delegate that shows plain text");
    // No binding on the item changes these two, so the way out is a binding that isLiteral accepts
    // and walk skips.
    case Sink::Placeholder:
    case Sink::Fixed:
        return QStringLiteral("drawn as markup: bind a literal");
    case Sink::None:
        break;
    }
    return QString();
}

// Whether a binding's code can only ever give a literal of the source: string literals and
// numbers, qsTr() of one, sums of them and choices between them.
struct Token
{
    enum Kind { String, Number, Name, Punct } kind;
    QString text;
};

// Splits code into just enough of JavaScript for isLiteral: whitespace and comments vanish, and a
// string stays one token with its quotes. For example, qsTr("a") + x gives Name, Punct, String,
// Punct, Punct, Name.
QList<Token> tokenize(const QString &code)
{
    static const QStringList operators { QStringLiteral("==="), QStringLiteral("!=="), QStringLiteral("${"),
                                         QStringLiteral("??"),  QStringLiteral("?."),  QStringLiteral("&&"),
                                         QStringLiteral("||"),  QStringLiteral("=="),  QStringLiteral("!="),
                                         QStringLiteral("<="),  QStringLiteral(">="),  QStringLiteral("=>") };
    QList<Token> tokens;
    qsizetype at = 0;
    const qsizetype size = code.size();
    while (at < size) {
        const QChar c = code.at(at);
        if (c.isSpace()) {
            ++at;
        } else if (code.mid(at, 2) == QLatin1String("//")) {
            while (at < size && code.at(at) != QLatin1Char('\n'))
                ++at;
        } else if (code.mid(at, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), at + 2);
            at = end < 0 ? size : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            qsizetype end = at + 1;
            bool substitution = false;
            while (end < size && code.at(end) != c) {
                // The character after a backslash is skipped as well, so an escaped quote does not
                // end the string.
                if (code.at(end) == QLatin1Char('\\'))
                    ++end;
                else if (c == QLatin1Char('`') && code.mid(end, 2) == QLatin1String("${"))
                    substitution = true;
                ++end;
            }
            // A template with a substitution depends on other values; as a Punct token whose text
            // is no joint, it makes isLiteral say no. For an unclosed string end + 1 may pass the
            // size: mid cuts it short and the loop ends.
            tokens.append({ substitution ? Token::Punct : Token::String, code.mid(at, end + 1 - at) });
            at = end + 1;
        } else if (c.isDigit()) {
            qsizetype end = at;
            while (end < size && (code.at(end).isLetterOrNumber() || code.at(end) == QLatin1Char('.')))
                ++end;
            tokens.append({ Token::Number, code.mid(at, end - at) });
            at = end;
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            qsizetype end = at;
            while (end < size
                   && (code.at(end).isLetterOrNumber() || code.at(end) == QLatin1Char('_')
                       || code.at(end) == QLatin1Char('$')))
                ++end;
            tokens.append({ Token::Name, code.mid(at, end - at) });
            at = end;
        } else {
            QString op(c);
            for (const QString &candidate : operators) {
                if (code.mid(at, candidate.size()) == candidate) {
                    op = candidate;
                    break;
                }
            }
            tokens.append({ Token::Punct, op });
            at += op.size();
        }
    }
    return tokens;
}

bool isOpening(const Token &token)
{
    return token.kind == Token::Punct
        && (token.text == QLatin1String("(") || token.text == QLatin1String("[") || token.text == QLatin1String("{"));
}

bool isClosing(const Token &token)
{
    return token.kind == Token::Punct
        && (token.text == QLatin1String(")") || token.text == QLatin1String("]") || token.text == QLatin1String("}"));
}

// Looks for a choice outside all brackets and, failing that, accepts only strings, numbers,
// translation calls and the joints between them. qsTr("a") + "b" passes; qsTr("%1").arg(n) fails
// at the dot, and a name such as title fails at once.
bool isLiteral(QList<Token> tokens)
{
    while (!tokens.isEmpty() && tokens.last().kind == Token::Punct && tokens.last().text == QLatin1String(";"))
        tokens.removeLast();
    if (tokens.isEmpty())
        return false;
    // A choice: the condition may be anything, both branches must be literals.
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (isOpening(tokens.at(i)))
            ++depth;
        else if (isClosing(tokens.at(i)))
            --depth;
        else if (depth == 0 && tokens.at(i).kind == Token::Punct && tokens.at(i).text == QLatin1String("?")) {
            // inner counts brackets and nested counts choices inside the first branch, so the
            // colon found belongs to this question mark: in a ? b ? "x" : "y" : "z" the first
            // colon lowers nested from 1 to 0 and the second splits the branches.
            int inner = 0;
            int nested = 0;
            for (qsizetype j = i + 1; j < tokens.size(); ++j) {
                const Token &token = tokens.at(j);
                if (isOpening(token))
                    ++inner;
                else if (isClosing(token))
                    --inner;
                else if (inner == 0 && token.kind == Token::Punct && token.text == QLatin1String("?"))
                    ++nested;
                else if (inner == 0 && token.kind == Token::Punct && token.text == QLatin1String(":")) {
                    if (nested == 0)
                        return isLiteral(tokens.mid(i + 1, j - i - 1)) && isLiteral(tokens.mid(j + 1));
                    --nested;
                }
            }
            return false;
        }
    }
    static const QSet<QString> translations { QStringLiteral("qsTr"), QStringLiteral("qsTrId"),
                                              QStringLiteral("QT_TR_NOOP") };
    static const QSet<QString> joints { QStringLiteral("+"), QStringLiteral("("), QStringLiteral(")"),
                                        QStringLiteral(","), QStringLiteral("["), QStringLiteral("]") };
    bool value = false;
    for (const Token &token : tokens) {
        if (token.kind == Token::String || token.kind == Token::Number)
            value = true;
        else if (!(token.kind == Token::Name && translations.contains(token.text))
                 && !(token.kind == Token::Punct && joints.contains(token.text)))
            return false;
    }
    return value;
}

// The parts of qmldom's code model the check reads.
QString lastPart(const QString &name)
{
    // Controls.Button gives Button; without a dot lastIndexOf returns -1 and the whole name stays.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QJsonObject firstBinding(const QJsonObject &object, const QString &name)
{
    // Each missing step gives an empty value in Qt's JSON classes, so an unset property comes back
    // as an empty object, which callers test with isEmpty.
    return object.value(QLatin1String("bindings")).toObject().value(name).toArray().first().toObject();
}

// Empty for a binding that holds an object or a list instead of code; codeOf then gives an empty
// string and lineOf 0.
QJsonObject scriptValue(const QJsonObject &binding)
{
    const QJsonObject value = binding.value(QLatin1String("value")).toObject();
    return value.value(QLatin1String("~type~")).toString() == QLatin1String("ScriptExpression") ? value
                                                                                               : QJsonObject();
}

QString codeOf(const QJsonObject &binding)
{
    return scriptValue(binding).value(QLatin1String("code")).toString();
}

int lineOf(const QJsonObject &binding)
{
    return scriptValue(binding).value(QLatin1String("localOffset")).toObject().value(QLatin1String("startLine")).toInt();
}

bool declares(const QJsonObject &object, const QString &property)
{
    return object.value(QLatin1String("propertyDefs")).toObject().contains(property);
}

bool isObject(const QJsonValue &value)
{
    return value.toObject().value(QLatin1String("~type~")).toString() == QLatin1String("QmlObject");
}

// The objects inside an object: its children and the objects its bindings hold.
QList<QJsonObject> innerObjects(const QJsonObject &object)
{
    QList<QJsonObject> inner;
    for (const QJsonValue &child : object.value(QLatin1String("children")).toArray())
        inner.append(child.toObject());
    const QJsonObject bindings = object.value(QLatin1String("bindings")).toObject();
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        // A binding's value may be one object, as in contentItem: Text {}, or an array that holds
        // objects; toArray on anything else is empty, so both tests can run one after the other.
        for (const QJsonValue &binding : it.value().toArray()) {
            const QJsonValue value = binding.toObject().value(QLatin1String("value"));
            if (isObject(value))
                inner.append(value.toObject());
            for (const QJsonValue &entry : value.toArray()) {
                if (isObject(entry))
                    inner.append(entry.toObject());
            }
        }
    }
    return inner;
}

// Depth first, the object itself before those inside it; an empty result means not found. The id
// must not be empty, since an object without one has an empty idStr and would match.
QJsonObject objectWithId(const QJsonObject &object, const QString &id)
{
    if (object.value(QLatin1String("idStr")).toString() == id)
        return object;
    for (const QJsonObject &inner : innerObjects(object)) {
        const QJsonObject found = objectWithId(inner, id);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// A type one of the checked files defines: the file, or an inline component of it.
struct Component
{
    QString file;
    QString name; // of an inline component; empty for the file's own
    QJsonObject root;

    // For the file /q/Card.qml the key is /q/Card.qml# and for its inline component Row it is
    // /q/Card.qml#Row, the form inlineTypes is looked up by. A further # and a property name make
    // a key of forwarded, such as /q/Card.qml##hint.
    QString key() const { return file + QLatin1Char('#') + name; }
};

// Holds the tables that checkQmlTexts fills and the walk over them. The first five must be
// complete before walk starts, because a type may be used in one file and defined in another;
// forwarded is filled by walk itself.
class Checker
{
public:
    QHash<QString, QStringList> sourceLines; // canonical path -> lines
    QHash<QString, QString> shownPath;       // canonical path -> path as given
    QHash<QString, Component> fileTypes;     // base name -> the file
    QHash<QString, Component> inlineTypes;   // canonical path # name -> the inline component
    QList<Component> components;
    QHash<QString, Sink> forwarded; // component key # property -> what its value reaches

    std::optional<Component> resolve(const QString &file, const QString &type) const
    {
        const auto local = inlineTypes.constFind(file + QLatin1Char('#') + type);
        if (local != inlineTypes.cend())
            return *local;
        const auto global = fileTypes.constFind(type);
        if (global != fileTypes.cend())
            return *global;
        return std::nullopt;
    }

    // Whether a textFormat binding carries the marker of the program's own rich text.
    bool markedOwn(const QString &file, const QJsonObject &binding) const
    {
        const QStringList lines = sourceLines.value(file);
        const int line = lineOf(binding);
        for (int at = line - 2; at <= line - 1; ++at) {
            if (at >= 0 && at < lines.size() && lines.at(at).contains(QLatin1String("own-rich-text")))
                return true;
        }
        return false;
    }

    // What the item's own bindings make of how its type draws the property.
    Drawn applyItem(const QString &file, const QJsonObject &item, Drawn drawn) const
    {
        // Behind an alias or a forwarded property the text is drawn by an inner item, so bindings
        // on the using item must not change the answer.
        if (!drawn.itemDecides)
            return drawn;
        const QJsonObject format = firstBinding(item, QStringLiteral("textFormat"));
        if (drawn.formatDecides && !format.isEmpty()) {
            // Only the bare form, such as Text.PlainText, counts as plain; a choice between
            // formats counts as rich unless it is marked.
            static const QRegularExpression plain(QStringLiteral("^\\s*\\w+\\.PlainText\\s*;?\\s*$"));
            const bool rich = !plain.match(codeOf(format)).hasMatch() && !markedOwn(file, format);
            drawn.sink = rich ? Sink::Format : Sink::None;
            return drawn;
        }
        const auto has = [&item](const char *name) { return !firstBinding(item, QLatin1String(name)).isEmpty(); };
        if ((drawn.sink == Sink::Content && has("contentItem"))
            || (drawn.sink == Sink::Header && (has("header") || has("label")))
            || (drawn.sink == Sink::Model && has("delegate")))
            drawn.sink = Sink::None;
        return drawn;
    }

    // Follows the type to the Qt type below it, then applies the bindings of each root on the way
    // back, innermost first. If Card.qml is rooted in Label and sets textFormat: Text.PlainText,
    // the text of a Card gets Format from qtDrawn and becomes None in applyItem. Names are
    // resolved from the file they are written in.
    Drawn drawnBy(const QString &file, const QString &type, const QString &property, int depth = 0) const
    {
        const std::optional<Component> own = resolve(file, type);
        // Without its qualifier, a root Controls.Button in Button.qml leads back to Button.qml
        // itself. The limit ends that: at depth 21 qtDrawn answers for Qt's Button, and a
        // contentItem set by the root still counts on the way back.
        if (!own || depth > 20)
            return qtDrawn(type, property);
        const QJsonObject &root = own->root;
        if (!declares(root, property)) {
            const QString rootType = lastPart(root.value(QLatin1String("name")).toString());
            return applyItem(own->file, root, drawnBy(own->file, rootType, property, depth + 1));
        }
        Drawn drawn;
        const QJsonObject definition =
            root.value(QLatin1String("propertyDefs")).toObject().value(property).toArray().first().toObject();
        if (definition.value(QLatin1String("isAlias")).toBool()) {
            // Takes an alias of the form label.text: the first capture is the id to look for, the
            // second the property on that object. If the pattern or the id finds nothing, the sink
            // stays None.
            static const QRegularExpression target(QStringLiteral("^\\s*(\\w+)\\.(\\w+)\\s*;?\\s*$"));
            const QRegularExpressionMatch match = target.match(codeOf(firstBinding(root, property)));
            const QJsonObject aliased = match.hasMatch() ? objectWithId(root, match.captured(1)) : QJsonObject();
            if (!aliased.isEmpty()) {
                const QString aliasedType = lastPart(aliased.value(QLatin1String("name")).toString());
                drawn = applyItem(own->file, aliased, drawnBy(own->file, aliasedType, match.captured(2), depth + 1));
            }
        } else {
            // An ordinary property draws nothing by itself: the binding inside the component that
            // uses it is checked there. One known to feed a placeholder passes the matter on to
            // its users.
            drawn.sink = forwarded.value(own->key() + QLatin1Char('#') + property, Sink::None);
        }
        drawn.itemDecides = false;
        return drawn;
    }

    // The property of the component's root that a binding hands on as it is, if any.
    static QString forwardedProperty(const Component &component, const QJsonObject &binding)
    {
        static const QRegularExpression reference(QStringLiteral("^\\s*(?:(\\w+)\\.)?(\\w+)\\s*;?\\s*$"));
        const QRegularExpressionMatch match = reference.match(codeOf(binding));
        if (!match.hasMatch())
            return QString();
        const QString owner = match.captured(1);
        if (!owner.isEmpty() && owner != component.root.value(QLatin1String("idStr")).toString())
            return QString();
        return declares(component.root, match.captured(2)) ? match.captured(2) : QString();
    }

    // Checks the object and every object inside it; forwards placeholder texts of the root's own
    // properties. Returns whether a forwarded property was added.
    bool walk(const Component &component, const QJsonObject &object, QList<QmlTextFinding> *findings)
    {
        bool added = false;
        const QString type = lastPart(object.value(QLatin1String("name")).toString());
        // The properties Qt's types draw, and those a type of the checked files hands on to a
        // placeholder.
        const std::optional<Component> own = resolve(component.file, type);
        const QJsonObject bindings = object.value(QLatin1String("bindings")).toObject();
        for (auto it = bindings.begin(); it != bindings.end(); ++it) {
            const QString &property = it.key();
            if (!checkedProperties.contains(property)
                && !(own && forwarded.contains(own->key() + QLatin1Char('#') + property)))
                continue;
            const QJsonObject binding = it.value().toArray().first().toObject();
            // Bindings to objects have no code to judge, and literals cannot carry changing text,
            // so neither needs the lookup below.
            if (scriptValue(binding).isEmpty() || isLiteral(tokenize(codeOf(binding))))
                continue;
            const Drawn drawn = applyItem(component.file, object, drawnBy(component.file, type, property));
            if (drawn.sink == Sink::None)
                continue;
            // Nothing on the item makes a placeholder plain, so when it shows a property of the
            // root unchanged, the users of that property answer for it: placeholderText: root.hint
            // in Field.qml records hint, and later walks check hint wherever a Field is used.
            if (drawn.sink == Sink::Placeholder) {
                const QString handedOn = forwardedProperty(component, binding);
                if (!handedOn.isEmpty()) {
                    const QString key = component.key() + QLatin1Char('#') + handedOn;
                    // Asked before the insert, which would make every key look known; the result
                    // drives the repetition in checkQmlTexts.
                    added = added || !forwarded.contains(key);
                    forwarded.insert(key, drawn.sink);
                    continue;
                }
            }
            if (findings) {
                findings->append({ shownPath.value(component.file), lineOf(binding), type + QLatin1Char('.') + property,
                                   codeOf(binding).simplified().left(80), adviceFor(drawn.sink) });
            }
        }
        // walk stands on the left of the "or" so that it still runs when added is already true.
        for (const QJsonObject &inner : innerObjects(object))
            added = walk(component, inner, findings) || added;
        return added;
    }
};

}

QString QmlTextFinding::toString() const
{
    // The three-argument arg replaces its markers in one pass, so a %1 or %5 inside the bound code
    // stays as it is.
    return QStringLiteral("%1:%2: %3 is bound to \"%4\"; %5").arg(file).arg(line).arg(property, code, advice);
}

QmlTextCheck checkQmlTexts(const QStringList &files)
{
    QmlTextCheck result;
    Checker checker;
    for (const QString &file : files) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        QFile source(canonical);
        if (canonical.isEmpty() || !source.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot read %1").arg(file);
            return result;
        }
        checker.sourceLines.insert(canonical, QString::fromUtf8(source.readAll()).split(QLatin1Char('\n')));
        checker.shownPath.insert(canonical, file);
    }

    // Qt's QML code model, every file at once and without imports: each file's objects, bindings
    // (with their code and line) and property definitions.
    QProcess qmldom;
    // Messages on standard error must not mix with the JSON on standard output.
    qmldom.setProcessChannelMode(QProcess::SeparateChannels);
    qmldom.start(QStringLiteral(BP_QMLDOM),
                 QStringList { QStringLiteral("--dump"), QStringLiteral("--dependencies"), QStringLiteral("none"),
                               QStringLiteral("--path-to-dump"), QStringLiteral("$env.qmlFileWithPath") }
                     + files);
    if (!qmldom.waitForFinished(300000) || qmldom.exitStatus() != QProcess::NormalExit || qmldom.exitCode() != 0) {
        result.error = QStringLiteral("qmldom failed: %1").arg(QString::fromLocal8Bit(qmldom.readAllStandardError()));
        return result;
    }
    QJsonParseError parseError;
    const QJsonObject dump = QJsonDocument::fromJson(qmldom.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("qmldom gave no code model: %1").arg(parseError.errorString());
        return result;
    }

    for (auto it = checker.shownPath.cbegin(); it != checker.shownPath.cend(); ++it) {
        const QJsonObject file =
            dump.value(it.key()).toObject().value(QLatin1String("currentItem")).toObject();
        // A path absent from the dump gives an empty object, for which isValid reads as false too.
        if (!file.value(QLatin1String("isValid")).toBool()) {
            result.error = QStringLiteral("qmldom could not read %1").arg(it.value());
            return result;
        }
        const QJsonObject components = file.value(QLatin1String("components")).toObject();
        for (auto component = components.begin(); component != components.end(); ++component) {
            const QJsonObject root = component.value()
                                         .toArray()
                                         .first()
                                         .toObject()
                                         .value(QLatin1String("objects"))
                                         .toArray()
                                         .first()
                                         .toObject();
            const QString name = lastPart(component.key());
            const Component entry { it.key(), name, root };
            checker.components.append(entry);
            // The file's own component has an empty name, so its type name comes from the file:
            // /q/Card.qml becomes Card.
            if (name.isEmpty())
                checker.fileTypes.insert(QFileInfo(it.key()).completeBaseName(), entry);
            else
                checker.inlineTypes.insert(entry.key(), entry);
        }
    }

    // Placeholders handed on through a root's own property reach that property's users, possibly
    // through further files: settle them before checking.
    for (bool added = true; added;) {
        // If Page uses Field and is walked first, Field's hint is not yet recorded, and Page's own
        // property behind it is found in the next round. The table only grows and the declared
        // properties are finite, so the rounds end.
        added = false;
        for (const Component &component : std::as_const(checker.components))
            added = checker.walk(component, component.root, nullptr) || added;
    }
    for (const Component &component : std::as_const(checker.components))
        checker.walk(component, component.root, &result.findings);
    // The tables are hashes without a fixed order, so sorting keeps the report in the order of
    // file, line and property.
    std::sort(result.findings.begin(), result.findings.end(), [](const QmlTextFinding &a, const QmlTextFinding &b) {
        return std::tie(a.file, a.line, a.property) < std::tie(b.file, b.line, b.property);
    });
    return result;
}
