#pragma once

#include "extract_zip_file.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The subjects a zip brings into one exam content's folder, and only their own files: a subject's
// course, sessions, topics and formulas files, the question files of the papers its sessions file
// lists and the pictures of those papers and of its topics, and the exam content's classification
// files. The course, sessions and topics files are written first (ExtractZipFile's chooser) and
// checked before the rest of the zip: a subject counts only when its sessions file is there and
// decodes, its course file decodes and names it, and its topics file, when there is one, decodes;
// one that does not refuses the whole zip. Every other file of the zip is left out, and every
// folder but "questions" and "images".
class SubjectZip : public ExtractZipFile::Chooser
{
public:
    // What the program knows of where the subjects of an import belong.
    struct Catalogue
    {
        qint64 examContentId = 0; // the exam content that receives the zip
        QString examName;
        QSet<qint64> courseIds;                      // the subjects it offers
        std::map<qint64, QString> examNames;         // every exam content known: id -> name
        std::map<qint64, qint64> courseExamContents; // every subject known: id -> its exam content
    };

    // A download of one subject: only that subject goes in; a zip without it is refused.
    SubjectZip(qint64 examContentId, qint64 courseId);
    // An import: every subject the zip holds, each of them one that the receiving exam content
    // offers; a subject of another exam content (by its course file, else by the catalogue), or
    // one the exam content does not offer, refuses the zip with a reason that names them.
    explicit SubjectZip(Catalogue catalogue);

    // A subject that went in.
    struct Subject
    {
        qint64 id = 0;
        QString courseCode;
        qint64 version = 0; // the course file's
        qsizetype papers = 0;
    };
    // After the extraction: the subjects of the zip in ascending id, and the number of its files
    // that were left out.
    const std::vector<Subject> &subjects() const { return _subjects; }
    qsizetype leftOut() const { return _leftOut; }

    bool readsFirst(const QString &name) const override;
    void read(const QString &staging, const QStringList &files) override;
    bool takes(const QString &name) const override;

private:
    // The subject's course, papers and topics checked in the staging folder; its files join the
    // ones taken.
    Subject readSubject(const QString &staging, qint64 courseId);
    void checkBelongs(const Subject &subject, std::optional<qint64> examContentId) const;

    Catalogue _catalogue;
    std::optional<qint64> _downloaded; // the subject of a download
    std::vector<Subject> _subjects;
    QSet<QString> _files;
    QSet<qint64> _papers;
    QSet<qint64> _topics;
    qsizetype _leftOut = 0;
};
