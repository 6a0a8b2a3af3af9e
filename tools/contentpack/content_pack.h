#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MCrypt;

// Builds content packages from plain sources.
//
// Source layout: <source>/<exam content id>/questions/*.json (plain UTF-8 JSON under the package
// format's names) and <source>/<exam content id>/images/* (PNG, or SVG converted to PNG).
// Outputs:
//  - for the built-in exam contents, every file under <assets>/questions and <assets>/images,
//    enciphered where the format says so (everything in questions/ except the classes files);
//  - for every exam content other than 5, one zip per subject <zips>/<exam content id>/<course id>.zip
//    holding the subject's course, sessions and topics files, its papers' question and theory files,
//    the exam content's classes files, and the images of its papers and topics.
// With a typesetter, each subject also ships its formulas typeset: questions/course_<id>_formulas.json
// (enciphered like its neighbours) maps every TeX its HTML shows to the SVG text the program's TeX
// renderer would make, or to "error:" and the typesetter's message.
class ContentPack
{
public:
    // TeX -> SVG text (or "error:" and a message) for each TeX; none and a message on failure.
    using Typesetter = std::function<std::optional<QHash<QString, QString>>(const QStringList &texs, QString *error)>;

    struct Options
    {
        QString source;
        QString assets;
        QString zips;
        QSet<qint64> builtIn { 1, 5 };
        // No typesetter: no formulas file.
        Typesetter typesetter {};
        // Where typeset formulas are kept between builds (empty: nowhere), so that a formula is
        // typeset once. The folder must belong to one typesetter script.
        QString formulaCache {};
    };

    // The bundled typesetter script run by node, in as many processes as asked.
    static Typesetter nodeTypesetter(QString node, QString driverScript, QString typesetterScript, int processes = 2);

    // The formula file of a subject.
    static QString formulasFile(qint64 courseId);
    // The TeX of the formulas that a content file's HTML shows, in order of first appearance.
    static QStringList formulasOf(const QByteArray &json);

    explicit ContentPack(const MCrypt &cipher);

    // Clears and rebuilds both outputs. Returns false and fills errors() on any problem.
    bool build(const Options &options);

    const QStringList &errors() const { return _errors; }
    const QStringList &written() const { return _written; }
    // How many formulas the last build typeset (not found in the cache).
    int typesetCount() const { return _typesetCount; }

    // Whether a file of questions/ is enciphered in a package (the classes files are plain).
    static bool isEnciphered(const QString &questionsFileName);

private:
    bool buildExamContent(const Options &options, qint64 examContentId, const QString &folder);
    // Typesets every formula of the sources that is not in the cache yet.
    bool typesetFormulas(const Options &options, const QStringList &texs);
    QByteArray formulasJson(const QStringList &texs) const;

    const MCrypt &_cipher;
    QHash<QString, QString> _typeset; // TeX -> SVG text or "error:" message
    QStringList _errors;
    QStringList _written;
    int _typesetCount = 0;
};
