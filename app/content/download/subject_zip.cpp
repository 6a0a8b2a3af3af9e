#include "subject_zip.h"

#include "content/content_log.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/content/classification.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/topic.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/errors.h"
#include "support/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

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

// The classes file and the links file that the readers read together: the exam content's named
// pair, or the unnamed pair.
struct ClassesPair
{
    QString classes;
    QString links;
};

std::array<ClassesPair, 2> classesPairs(qint64 examContentId)
{
    return { ClassesPair { FileReader::classesFile(examContentId), FileReader::topicClassesFile(examContentId) },
             ClassesPair { QStringLiteral("questions/classes.json"), QStringLiteral("questions/topic_classes.json") } };
}

bool isClassesFile(qint64 examContentId, const QString &name)
{
    for (const ClassesPair &pair : classesPairs(examContentId)) {
        if (name == pair.classes || name == pair.links)
            return true;
    }
    return false;
}

// One record of a classes or links file: its JSON as written, and what it says.
template <typename T>
struct ClassesRecord
{
    Json json;
    T record;
};

template <typename T>
using ClassesRecords = std::vector<ClassesRecord<T>>;

// The records of a plain classes or links file; none when the file is missing. A file that cannot
// be read or decoded throws.
template <typename T>
ClassesRecords<T> readClassesRecords(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    const std::shared_ptr<const Json> json = ContentFiles::loadJson(path, false);
    if (!json)
        throw AppError(QStringLiteral("it is not UTF-8 text"));
    const std::vector<T> records = jsonfields::readValue<std::vector<T>>(*json, path.section(QLatin1Char('/'), -1));
    ClassesRecords<T> result;
    for (std::size_t i = 0; i < records.size(); ++i)
        result.push_back({ (*json)[i], records[i] });
    return result;
}

// The zip's file, which must decode.
template <typename T>
ClassesRecords<T> zipClassesRecords(const QString &staging, const QString &name)
{
    try {
        return readClassesRecords<T>(staging + name);
    } catch (const std::exception &error) {
        throw AppError(QStringLiteral("The zip's %1 does not decode: %2").arg(name, QString::fromUtf8(error.what())));
    }
}

// The folder's file: one that does not read holds nothing to keep (the readers cannot read it either).
template <typename T>
ClassesRecords<T> installedClassesRecords(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    try {
        return readClassesRecords<T>(folder + name);
    } catch (const std::exception &error) {
        qCWarning(lcContent).noquote() << "the installed" << name << "does not read and is replaced:" << error.what();
        return {};
    }
}

bool sameClass(const Classification &a, const Classification &b)
{
    return a.title == b.title && a.description == b.description;
}

bool sameClass(const TopicClassification &a, const TopicClassification &b)
{
    return a.classification_id == b.classification_id && a.topic_id == b.topic_id;
}

QString describeClass(const Classification &c)
{
    return QStringLiteral("class %1 \"%2\"").arg(c.id).arg(c.title.left(100));
}

QString describeClass(const TopicClassification &link)
{
    return QStringLiteral("the link %1 of topic %2 to class %3")
        .arg(link.id)
        .arg(link.topic_id)
        .arg(link.classification_id);
}

// The folder's records with the zip's merged in: the folder's in their order, then the zip's new
// ones. A record of both that differs refuses the zip unless mayChange() allows the change. A
// record of the zip that mayGive() does not allow is left out: a new one does not go in, and the
// folder's record of its id stays.
template <typename T, typename MayChange, typename MayGive>
Json mergedClassesRecords(const QString &name, const ClassesRecords<T> &installed, const ClassesRecords<T> &zip,
                          const MayChange &mayChange, const MayGive &mayGive)
{
    Json merged = Json::array();
    std::map<qint64, std::pair<std::size_t, const T *>> held; // id -> place in merged, the folder's record
    for (const ClassesRecord<T> &each : installed) {
        if (held.emplace(each.record.id, std::make_pair(merged.size(), &each.record)).second)
            merged.push_back(each.json);
    }
    std::map<qint64, const T *> given; // the zip's, by id
    for (const ClassesRecord<T> &each : zip) {
        const auto [seen, first] = given.emplace(each.record.id, &each.record);
        if (!first) {
            if (!sameClass(*seen->second, each.record))
                throw AppError(
                    QStringLiteral("The zip's %1 gives %2 twice, differently").arg(name, describeClass(each.record)));
            continue;
        }
        const auto installedOne = held.find(each.record.id);
        if (installedOne == held.end()) {
            if (mayGive(each.record))
                merged.push_back(each.json);
            continue;
        }
        const T &kept = *installedOne->second.second;
        if (sameClass(kept, each.record))
            continue;
        if (!mayChange(kept, each.record))
            throw AppError(QStringLiteral("The zip's %1 changes %2, which belongs to another installed subject")
                               .arg(name, describeClass(kept)));
        if (mayGive(each.record))
            merged[installedOne->second.first] = each.json;
    }
    return merged;
}

// The merged file is one the readers read: it stays within the JSON limits that a read applies.
void checkReadable(const QString &name, const Json &merged)
{
    try {
        checkJsonTextLimits(jsonText(merged));
    } catch (const std::exception &error) {
        throw AppError(QStringLiteral("The zip's %1 and the installed one together are more than the program reads: %2")
                           .arg(name, QString::fromUtf8(error.what())));
    }
}

} // namespace

SubjectZip::Catalogue SubjectZip::catalogueFor(const Package &receiving,
                                               const std::vector<std::shared_ptr<Package>> &others,
                                               qint64 examContentId, QString installedFolder)
{
    Catalogue catalogue;
    catalogue.examContentId = examContentId;
    catalogue.installedFolder = std::move(installedFolder);
    const auto note = [&catalogue](const Package &package) {
        for (const ExamContent &examContent : package.exam_contents) {
            catalogue.examNames[examContent.id] = examContent.exam_name;
            for (const CourseStatus &course : examContent.courses)
                catalogue.courseExamContents[course.id] = examContent.id;
        }
    };
    for (const std::shared_ptr<Package> &other : others)
        note(*other);
    note(receiving);
    if (const std::optional<ExamContent> exam = receiving.getExamContent(examContentId)) {
        catalogue.examName = exam->exam_name;
        for (const CourseStatus &course : exam->courses)
            catalogue.courseIds.insert(course.id);
    }
    return catalogue;
}

SubjectZip::SubjectZip(Catalogue catalogue, qint64 courseId)
    : _catalogue(std::move(catalogue))
    , _downloaded(courseId)
{
}

SubjectZip::SubjectZip(Catalogue catalogue)
    : _catalogue(std::move(catalogue))
{
}

bool SubjectZip::readsFirst(const QString &name) const
{
    const std::optional<qint64> subject = subjectOf(name);
    if (subject)
        return !_downloaded || *subject == *_downloaded;
    return isClassesFile(_catalogue.examContentId, name);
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
    readInstalled();
    for (const qint64 id : ids)
        _subjects.push_back(readSubject(staging, id));
    mergeClasses(staging, files);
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
    checkBelongs(subject, course->exam_content_id);
    _files << FileReader::courseFile(courseId) << FileReader::sessionsFile(courseId) << FileReader::topicsFile(courseId)
           << FileReader::formulasFile(courseId);
    // A paper or topic another subject's record names is not this subject's.
    const auto refuseTaken = [&](const std::map<qint64, qint64> &installed, qint64 id, const char *kind) {
        const auto holder = installed.find(id);
        if (holder != installed.end() && holder->second != courseId)
            throw AppError(QStringLiteral("The zip's %1 %2 of %3 is a %1 of %4, installed already")
                               .arg(QLatin1String(kind))
                               .arg(id)
                               .arg(subject.courseCode, subjectName(holder->second)));
    };
    for (const CourseSession &paper : *papers) {
        if (paper.course_id != courseId)
            continue;
        refuseTaken(_installedPapers, paper.id, "paper");
        ++subject.papers;
        _papers << paper.id;
        _files << FileReader::questionsFile(paper.id) << FileReader::theoryQuestionsFile(paper.id);
    }
    for (const Topic &topic : topics.value_or(std::vector<Topic>())) {
        if (topic.course_id != courseId)
            continue;
        refuseTaken(_installedTopics, topic.id, "topic");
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

void SubjectZip::readInstalled()
{
    if (_catalogue.installedFolder.isEmpty())
        return;
    const QDir questions(_catalogue.installedFolder + QStringLiteral("questions"));
    for (const QString &name : questions.entryList({ QStringLiteral("course_*_sessions.json") }, QDir::Files)) {
        const std::optional<qint64> courseId = subjectOf(QStringLiteral("questions/") + name);
        if (!courseId || name != QFileInfo(FileReader::sessionsFile(*courseId)).fileName())
            continue;
        // A file that cannot be read holds nothing to protect: the subject's own check refuses it at use.
        try {
            const QString root = _catalogue.installedFolder;
            for (const CourseSession &paper :
                 decodeListFile<CourseSession>(root + FileReader::sessionsFile(*courseId), true, true)
                     .value_or(std::vector<CourseSession>()))
                _installedPapers.emplace(paper.id, *courseId);
            for (const Topic &topic : decodeListFile<Topic>(root + FileReader::topicsFile(*courseId), true, true)
                                          .value_or(std::vector<Topic>()))
                _installedTopics.emplace(topic.id, *courseId);
        } catch (const std::exception &) {
        }
    }
}

bool SubjectZip::ownTopic(qint64 topicId) const
{
    if (_topics.contains(topicId))
        return true;
    const auto holder = _installedTopics.find(topicId);
    return holder != _installedTopics.end()
        && std::any_of(_subjects.begin(), _subjects.end(),
                       [&](const Subject &subject) { return subject.id == holder->second; });
}

bool SubjectZip::anotherSubjectsTopic(qint64 topicId) const
{
    return !ownTopic(topicId) && _installedTopics.count(topicId) > 0;
}

void SubjectZip::mergeClasses(const QString &staging, const QStringList &files)
{
    const QString &folder = _catalogue.installedFolder;
    const auto writeMerged = [&](const QString &name, const Json &merged) {
        QFile out(staging + name);
        QString error;
        if (!OwnFiles::openForWriting(out, QIODevice::WriteOnly | QIODevice::Truncate, &error))
            throw AppError(QStringLiteral("%1 could not be written: %2").arg(name, error));
        const QByteArray text = jsonText(merged);
        if (!OwnFiles::writeAll(out, text) || !OwnFiles::flushAll(out))
            throw AppError(ExtractZipFile::writeFailure(name, out));
        _files << name;
    };
    for (const ClassesPair &pair : classesPairs(_catalogue.examContentId)) {
        const bool bringsClasses = files.contains(pair.classes);
        const bool bringsLinks = files.contains(pair.links);
        if (!bringsClasses && !bringsLinks)
            continue;
        const auto installedLinks = installedClassesRecords<TopicClassification>(folder, pair.links);
        const auto zipLinks = bringsLinks ? zipClassesRecords<TopicClassification>(staging, pair.links)
                                          : ClassesRecords<TopicClassification>();
        // The classes that a link of one of the zip's topics names, as the links stand once merged.
        QSet<qint64> ownClasses;
        const auto noteOwnClasses = [&](const std::vector<TopicClassification> &links) {
            for (const TopicClassification &link : links) {
                if (ownTopic(link.topic_id))
                    ownClasses.insert(link.classification_id);
            }
        };
        if (bringsLinks) {
            const auto mayChange = [this](const TopicClassification &kept, const TopicClassification &given) {
                return !anotherSubjectsTopic(kept.topic_id) && !anotherSubjectsTopic(given.topic_id);
            };
            // The zip's links of other subjects' topics (the exam content's whole file comes with
            // every subject) are theirs to give: only a link of one of the zip's topics goes in.
            const auto mayGive = [this](const TopicClassification &given) { return ownTopic(given.topic_id); };
            const Json merged = mergedClassesRecords(pair.links, installedLinks, zipLinks, mayChange, mayGive);
            checkReadable(pair.links, merged);
            writeMerged(pair.links, merged);
            noteOwnClasses(jsonfields::readValue<std::vector<TopicClassification>>(merged, pair.links));
        } else {
            std::vector<TopicClassification> links;
            for (const ClassesRecord<TopicClassification> &link : installedLinks)
                links.push_back(link.record);
            noteOwnClasses(links);
        }
        if (bringsClasses) {
            // A class another installed subject uses: one of the folder's links leads to a topic of
            // that subject (the zip's links of such a topic are the folder's, left out or refused).
            const auto mayChange = [&](const Classification &kept, const Classification &) {
                for (const ClassesRecord<TopicClassification> &link : installedLinks) {
                    if (link.record.classification_id == kept.id && anotherSubjectsTopic(link.record.topic_id))
                        return false;
                }
                return true;
            };
            const auto installedClasses = installedClassesRecords<Classification>(folder, pair.classes);
            QSet<qint64> installedIds;
            for (const ClassesRecord<Classification> &each : installedClasses)
                installedIds.insert(each.record.id);
            // A class of the zip that the folder lacks goes in only with a link of one of the zip's
            // topics: the exam content's whole classes file comes with every subject, and a class
            // that no topic of the zip's subjects is linked to is not the zip's to add.
            const auto mayGive = [&](const Classification &given) {
                return installedIds.contains(given.id) || ownClasses.contains(given.id);
            };
            const Json merged =
                mergedClassesRecords(pair.classes, installedClasses,
                                     zipClassesRecords<Classification>(staging, pair.classes), mayChange, mayGive);
            checkReadable(pair.classes, merged);
            writeMerged(pair.classes, merged);
        }
    }
}

QString SubjectZip::subjectName(qint64 courseId) const
{
    try {
        const std::optional<Course> course =
            decodeObjectFile<Course>(_catalogue.installedFolder + FileReader::courseFile(courseId), true);
        if (course && !course->course_code.isEmpty())
            return course->course_code;
    } catch (const std::exception &) {
    }
    return QStringLiteral("subject %1").arg(courseId);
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
