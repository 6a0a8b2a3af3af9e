#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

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
class ContentPack
{
public:
    struct Options
    {
        QString source;
        QString assets;
        QString zips;
        QSet<qint64> builtIn { 1, 5 };
    };

    explicit ContentPack(const MCrypt &cipher);

    // Clears and rebuilds both outputs. Returns false and fills errors() on any problem.
    bool build(const Options &options);

    const QStringList &errors() const { return _errors; }
    const QStringList &written() const { return _written; }

    // Whether a file of questions/ is enciphered in a package (the classes files are plain).
    static bool isEnciphered(const QString &questionsFileName);

private:
    bool buildExamContent(const Options &options, qint64 examContentId, const QString &folder);

    const MCrypt &_cipher;
    QStringList _errors;
    QStringList _written;
};
