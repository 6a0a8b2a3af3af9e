/*
 * Decides whether a subject in the staging folder can be used, by decoding its papers file and
 * then its course file, and finds subject ids there from file names alone. An id that courseIds()
 * returns may therefore still fail check(). Both append relative names straight to the staging
 * path, so it must end in "/".
 */
#include "staged_subject.h"

#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "support/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

qint64 StagedSubject::check(const QString &staging, qint64 courseId)
{
    const QString sessions = staging + FileReader::sessionsFile(courseId);
    if (!QFileInfo::exists(sessions))
        throw AppError(QStringLiteral("The zip holds no papers of subject %1").arg(courseId));
    std::optional<std::vector<CourseSession>> papers;
    std::optional<Course> course;
    // Decoding can fail in two ways, an exception or an empty optional; both become an AppError
    // naming the subject.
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
    return course->version;
}

std::vector<qint64> StagedSubject::courseIds(const QString &staging)
{
    // At most 18 digits, so the id always fits a qint64.
    static const QRegularExpression subjectFile(QStringLiteral("^course_(\\d{1,18})(_sessions|_topics)?\\.json$"));
    std::vector<qint64> ids;
    // A missing folder lists no names, which gives an empty result, not an error.
    const QStringList names = QDir(staging + QStringLiteral("questions")).entryList(QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = subjectFile.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 id = match.captured(1).toLongLong();
        // course_12.json and course_12_topics.json both give 12, which is kept once.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    // Names sort as text, with course_10.json before course_9.json; this puts 9 before 10.
    std::sort(ids.begin(), ids.end());
    return ids;
}
