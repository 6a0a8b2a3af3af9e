#pragma once

#include <QString>
#include <QStringList>

// Writes a large synthetic question bank in the content-src layout, for benchmarks and load tests
// only (never shipped, never part of the normal build's content). The same options and seed give
// the same files byte for byte.
//
// Output: <output>/<exam content id>/questions/... and images/... exactly as content-src/ holds
// them (course, sessions with passages and instructions, topics with question ids and study
// notes, one file of questions per paper, classes and topic classes), plus <output>/all_packages.json,
// a catalogue of one package per exam content that the stand-in content server can serve. Build it
// with the content-pack tool: contentpack --source <output> --assets <...> --zips <...>.
class BankGen
{
public:
    struct Options
    {
        QString output;
        qint64 questions = 20000; // in all, spread evenly over every paper
        int examContents = 4;
        int subjects = 5;                // per exam content
        int papers = 10;                 // per subject
        int topics = 8;                  // per subject
        qint64 firstExamContentId = 101; // away from the ids of the shipped content
        quint32 seed = 12;
    };

    explicit BankGen(Options options);

    // Removes the output folder's exam content folders of the same ids and writes the bank.
    // False with errors() filled on any problem.
    bool generate();

    const QStringList &errors() const { return _errors; }
    qint64 questionsWritten() const { return _questionsWritten; }
    qint64 filesWritten() const { return _filesWritten; }

private:
    bool write(const QString &path, const QByteArray &bytes);

    Options _options;
    QStringList _errors;
    qint64 _questionsWritten = 0;
    qint64 _filesWritten = 0;
};
