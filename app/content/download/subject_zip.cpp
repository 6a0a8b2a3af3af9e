#include "subject_zip.h"

#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/topic.h"
#include "support/errors.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The course, sessions and topics files of a subject: the files that say what the zip holds.
const QRegularExpression &subjectFileName()
{
    static const QRegularExpression name(QStringLiteral("^questions/course_(\\d{1,18})(_sessions|_topics)?\\.json$"));
    return name;
}

// A picture of a paper or a topic: "images/session<paper id>_<name>", "images/topic<topic id>_<name>".
const QRegularExpression &pictureName()
{
    static const QRegularExpression name(QStringLiteral("^images/(session|topic)(\\d{1,18})_[^/]+$"));
    return name;
}

// The subject the file belongs to, when it is one of those files.
std::optional<qint64> subjectOf(const QString &name)
{
    const QRegularExpressionMatch match = subjectFileName().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

} // namespace

SubjectZip::SubjectZip(qint64 examContentId, qint64 courseId)
    : _downloaded(courseId)
{
    _catalogue.examContentId = examContentId;
}

SubjectZip::SubjectZip(Catalogue catalogue)
    : _catalogue(std::move(catalogue))
{
}

bool SubjectZip::readsFirst(const QString &name) const
{
    const std::optional<qint64> subject = subjectOf(name);
    return subject && (!_downloaded || *subject == *_downloaded);
}

void SubjectZip::read(const QString &staging, const QStringList &files)
{
    std::vector<qint64> ids;
    if (_downloaded) {
        ids.push_back(*_downloaded);
    } else {
        for (const QString &file : files) {
            const std::optional<qint64> id = subjectOf(file);
            if (id && std::find(ids.begin(), ids.end(), *id) == ids.end())
                ids.push_back(*id);
        }
        if (ids.empty())
            throw AppError(QStringLiteral("The zip holds no subject"));
        std::sort(ids.begin(), ids.end());
    }
    const qint64 examContentId = _catalogue.examContentId;
    _files = { FileReader::classesFile(examContentId), FileReader::topicClassesFile(examContentId),
               QStringLiteral("questions/classes.json"), QStringLiteral("questions/topic_classes.json") };
    for (const qint64 id : ids)
        _subjects.push_back(readSubject(staging, id));
    _leftOut = std::count_if(files.begin(), files.end(), [this](const QString &file) { return !takes(file); });
}

SubjectZip::Subject SubjectZip::readSubject(const QString &staging, qint64 courseId)
{
    const QString sessions = staging + FileReader::sessionsFile(courseId);
    if (!QFileInfo::exists(sessions))
        throw AppError(QStringLiteral("The zip holds no papers of subject %1").arg(courseId));
    std::optional<std::vector<CourseSession>> papers;
    std::optional<Course> course;
    try {
        papers = decodeListFile<CourseSession>(sessions, true, true);
    } catch (const std::exception &error) {
        throw AppError(QStringLiteral("The papers file of subject %1 does not decode: %2")
                           .arg(courseId)
                           .arg(QString::fromUtf8(error.what())));
    }
    if (!papers)
        throw AppError(QStringLiteral("The papers file of subject %1 cannot be read").arg(courseId));
    try {
        course = decodeObjectFile<Course>(staging + FileReader::courseFile(courseId), true);
    } catch (const std::exception &error) {
        throw AppError(QStringLiteral("The course file of subject %1 does not decode: %2")
                           .arg(courseId)
                           .arg(QString::fromUtf8(error.what())));
    }
    if (!course)
        throw AppError(QStringLiteral("The course file of subject %1 is missing or cannot be read").arg(courseId));
    if (course->id != courseId)
        throw AppError(
            QStringLiteral("The course file of subject %1 is that of subject %2").arg(courseId).arg(course->id));
    std::optional<std::vector<Topic>> topics;
    try {
        topics = decodeListFile<Topic>(staging + FileReader::topicsFile(courseId), true, true);
    } catch (const std::exception &error) {
        throw AppError(QStringLiteral("The topics file of subject %1 does not decode: %2")
                           .arg(courseId)
                           .arg(QString::fromUtf8(error.what())));
    }

    Subject subject;
    subject.id = courseId;
    subject.courseCode = course->course_code;
    subject.version = course->version;
    if (!_downloaded)
        checkBelongs(subject, course->exam_content_id);
    _files << FileReader::courseFile(courseId) << FileReader::sessionsFile(courseId) << FileReader::topicsFile(courseId)
           << FileReader::formulasFile(courseId);
    // A paper or topic another subject's record names is not this subject's.
    for (const CourseSession &paper : *papers) {
        if (paper.course_id != courseId)
            continue;
        ++subject.papers;
        _papers << paper.id;
        _files << FileReader::questionsFile(paper.id) << FileReader::theoryQuestionsFile(paper.id);
    }
    for (const Topic &topic : topics.value_or(std::vector<Topic>())) {
        if (topic.course_id == courseId)
            _topics << topic.id;
    }
    return subject;
}

void SubjectZip::checkBelongs(const Subject &subject, std::optional<qint64> examContentId) const
{
    const qint64 receiving = _catalogue.examContentId;
    const auto nameOf = [this](qint64 id) {
        const auto found = _catalogue.examNames.find(id);
        return found != _catalogue.examNames.end() ? found->second : QStringLiteral("another exam");
    };
    std::optional<qint64> owner = examContentId;
    if (!owner && !_catalogue.courseIds.contains(subject.id)) {
        const auto listed = _catalogue.courseExamContents.find(subject.id);
        if (listed != _catalogue.courseExamContents.end())
            owner = listed->second;
    }
    if (owner && *owner != receiving)
        throw AppError(QStringLiteral("The zip holds %1 of %2, not a subject of %3")
                           .arg(subject.courseCode, nameOf(*owner), _catalogue.examName));
    if (!_catalogue.courseIds.contains(subject.id))
        throw AppError(QStringLiteral("The zip holds %1, which is not a subject of %2")
                           .arg(subject.courseCode, _catalogue.examName));
}

bool SubjectZip::takes(const QString &name) const
{
    if (name == QLatin1String("questions") || name == QLatin1String("images") || _files.contains(name))
        return true;
    const QRegularExpressionMatch picture = pictureName().match(name);
    if (!picture.hasMatch())
        return false;
    const qint64 id = picture.captured(2).toLongLong();
    return picture.captured(1) == QLatin1String("session") ? _papers.contains(id) : _topics.contains(id);
}
