#pragma once

#include "model/content/classification.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/content/topic.h"
#include "support/replaceable.h"

#include <QMap>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Package;

// The kind of reader of an exam content's question bank.
enum class FileDomain { json, archive, db };

// A reader of one exam content's question bank. Every call reads its files anew (decoded files
// may come from ContentFiles' small cache) and returns fresh records that the caller owns. File
// reading, deciphering and decoding run on a worker thread. A missing, unreadable or
// undecipherable file reads as absent (empty list, no value); a file that loads but does not hold
// the expected JSON raises its decoding error. The reader must outlive the calls it serves.
class FileReader
{
public:
    explicit FileReader(qint64 examContentId);
    virtual ~FileReader() = default;

    const qint64 examContentId;

    // The reader of an exam content, as the installed FileReaderFactory makes it.
    static std::unique_ptr<FileReader> make(qint64 examContentId);
    static FileDomain getDomain(qint64 examContentId);
    // The reader of the active package's first exam content (package order); a StateError when
    // no package is active or it has no exam content.
    static std::unique_ptr<FileReader> forMain();

    // The active package, as the installed ActivePackageSource gives it.
    static std::shared_ptr<Package> activePackage();

    virtual QCoro::Task<std::vector<Course>> listCourses() = 0;
    virtual QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions();
    virtual QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) = 0;
    virtual QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) = 0;
    virtual QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64 courseId, qint64 courseSessionId);
    virtual QCoro::Task<qint64> getSumQuestionsCountForCourseId(qint64 courseId);
    virtual QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) = 0;
    virtual QCoro::Task<std::optional<Topic>> getTopic(qint64 courseId, qint64 topicId);
    // Topic id in decimal -> title; a later topic with the same id replaces the earlier one.
    QCoro::Task<QMap<QString, QString>> getTopicTitlesMap(qint64 courseId);
    virtual QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) = 0;
    virtual QCoro::Task<std::optional<Question>> getQuestion(qint64 courseSessionId, qint64 questionId);
    // The questions with those ids, grouped by paper in the order of the sessions file, each
    // paper's in file order; unknown ids are skipped, the order and repeats of ids do not matter.
    virtual QCoro::Task<std::vector<Question>> getQuestionsForIds(qint64 courseId, std::vector<qint64> questionIds);
    virtual QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 courseSessionId) = 0;
    virtual QCoro::Task<std::vector<Classification>> listClasses() = 0;
    // Every link, or only those of the classification when one is given.
    virtual QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> classificationId) = 0;

    // Relative paths of the content package format.
    static QString courseFile(qint64 courseId);
    static QString sessionsFile(qint64 courseId);
    static QString topicsFile(qint64 courseId);
    static QString questionsFile(qint64 courseSessionId);
    static QString theoryQuestionsFile(qint64 courseSessionId);
    static QString classesFile(qint64 examContentId);
    static QString topicClassesFile(qint64 examContentId);
    static QString coursesFile(qint64 examContentId);
    // A subject's formulas typeset at content build: TeX -> SVG text (see TexRenderer).
    static QString formulasFile(qint64 courseId);
    // The formulas files in a content folder (an exam content's unpacked folder, or the built-in
    // content's asset folder).
    static QStringList formulasFilesIn(const QString &contentFolder);
};

// Makes the readers of FileReader::make: FileReaderJson for the built-in exam contents (1 and 5),
// else FileReaderArchive. Tests install readers over fixtures.
class FileReaderFactory : public Replaceable<FileReaderFactory>
{
public:
    virtual ~FileReaderFactory() = default;
    virtual std::unique_ptr<FileReader> makeReader(qint64 examContentId);

private:
    friend Replaceable<FileReaderFactory>;
    static FileReaderFactory &processDefault();
};

// The active package that the readers read (FileReader::activePackage): AppState's, or
// none before the start-up made it. Tests install their own.
class ActivePackageSource : public Replaceable<ActivePackageSource>
{
public:
    virtual ~ActivePackageSource() = default;
    virtual std::shared_ptr<Package> package() const;

private:
    friend Replaceable<ActivePackageSource>;
    static ActivePackageSource &processDefault();
};
