#pragma once

#include "extract_zip_file.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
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
//
// A download and an import take the same checks against what the receiving folder holds: a paper
// or topic that an installed subject's files name refuses a zip whose subject claims it, and the
// exam content's classes files are merged, never replaced. A merge keeps every class and link the
// folder has and adds the zip's new ones; a class or link the zip gives differently refuses the
// zip when another installed subject uses it (a link of one of its topics, a class linked to one),
// else the zip's takes its place (the zip's own subjects' classes change with them). A link goes in
// only for a topic of the zip's own subjects: its links of other topics, installed or not, are
// left out. A class the folder lacks goes in only when a link of a topic of the zip's own subjects
// (the zip's, or the folder's) names it: the zip's other new classes are left out. The merged file is what moves in, and only when the readers can read it: a merge past
// the JSON limits of a read refuses the zip.
class Package;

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
        QString installedFolder; // the receiving exam content's folder, whose subjects the zip must leave alone
    };

    // Where the subjects of the receiving package belong, with what the other packages of the
    // device say of theirs, for the exam content whose folder is installedFolder.
    static Catalogue catalogueFor(const Package &receiving, const std::vector<std::shared_ptr<Package>> &others,
                                  qint64 examContentId, QString installedFolder);

    // A download of one subject: only that subject goes in; a zip without it is refused.
    SubjectZip(Catalogue catalogue, qint64 courseId);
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
    // The papers and topics of the subjects installed in the receiving folder, by the subject
    // that holds them (for an import: a zip may not put its files over another subject's).
    void readInstalled();
    QString subjectName(qint64 courseId) const;
    // The zip's classes files merged with the folder's in the staging folder (see above).
    void mergeClasses(const QString &staging, const QStringList &files);
    // Whether a topic is one of the zip's subjects': in the zip's topics files, or installed with one
    // of them.
    bool ownTopic(qint64 topicId) const;
    // Whether a topic is one of an installed subject that the zip does not bring.
    bool anotherSubjectsTopic(qint64 topicId) const;

    Catalogue _catalogue;
    std::optional<qint64> _downloaded; // the subject of a download
    std::vector<Subject> _subjects;
    QSet<QString> _files;
    QSet<qint64> _papers;
    QSet<qint64> _topics;
    std::map<qint64, qint64> _installedPapers; // paper id -> the installed subject holding it
    std::map<qint64, qint64> _installedTopics; // topic id -> the installed subject holding it
    qsizetype _leftOut = 0;
};
