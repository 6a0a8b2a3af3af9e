/*
 * Answers questions about a catalogue entry: its picture, syllabus address, exam kinds, ordered
 * exam contents and chosen subjects. The learner's order and choices are not fields of the record;
 * they are asked of PackageStores at each call. Both the reading text test and userSubjects build
 * on orderedExamContents, so a change to the ordering reaches both. The coroutine methods hold
 * only a pointer to the package, which must outlive their tasks.
 */
#include "package.h"

#include "edition_info.h"
#include "package_setting.h"
#include "model/json/record_json.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>
#include <numeric>

Package Package::fromJson(const Json &json)
{
    return readRecordFields<Package>(JsonReader(json, QStringLiteral("Package")));
}

Json Package::toJson() const
{
    return writeRecordFields(*this);
}

QString Package::logoUrl() const
{
    // A non-empty logo of the record wins over the built-in picture for its identifier.
    if (logo && !logo->isEmpty())
        return *logo;
    static const std::map<QString, QString> byIdentifier {
        { QStringLiteral("U"), QStringLiteral("assets/images/exam_body/jamb.png") },
        { QStringLiteral("W"), QStringLiteral("assets/images/exam_body/waec.png") },
        { QStringLiteral("N"), QStringLiteral("assets/images/exam_body/ncee.png") },
        { QStringLiteral("B"), QStringLiteral("assets/images/exam_body/waec.png") },
        { QStringLiteral("P"), QStringLiteral("assets/images/exam_body/post_utme.jpg") },
    };
    if (const auto it = byIdentifier.find(identifier); it != byIdentifier.end())
        return it->second;
    return logo ? *logo : QStringLiteral("assets/images/exam_body/blank_logo.png");
}

std::optional<QString> Package::syllabusUrl() const
{
    // Guards the front() below, which must not be called on an empty list.
    if (exam_contents.empty())
        return std::nullopt;
    // The edition's address takes precedence over the record's own syllabus_url.
    const auto urls = EditionInfo::instance().syllabusUrls();
    if (const auto it = urls.find(exam_contents.front().id); it != urls.end())
        return it->second;
    return syllabus_url;
}

namespace {

bool hasExamContent(const std::vector<ExamContent> &contents, qint64 id)
{
    return std::any_of(contents.begin(), contents.end(), [id](const ExamContent &e) { return e.id == id; });
}

}

bool Package::showForum() const
{
    return !hasExamContent(exam_contents, 2);
}

bool Package::isForUtme() const
{
    return hasExamContent(exam_contents, 1);
}

bool Package::isWaec() const
{
    return hasExamContent(exam_contents, 3);
}

bool Package::hasReadingText() const
{
    // Only the first exam content counts, so with more than three of them the answer can change
    // with the learner's order.
    const std::vector<ExamContent> ordered = orderedExamContents();
    if (ordered.empty())
        return false;
    const std::vector<CourseStatus> &courses = ordered.front().courses;
    return std::any_of(courses.begin(), courses.end(),
                       [](const CourseStatus &course) { return course.id == readingTextCourseId; });
}

std::optional<ExamContent> Package::getExamContent(qint64 examContentId) const
{
    for (const ExamContent &content : exam_contents) {
        if (content.id == examContentId)
            return content;
    }
    return std::nullopt;
}

std::vector<ExamContent> Package::orderedExamContents() const
{
    std::vector<ExamContent> ordered = exam_contents;
    // Up to three exam contents keep the order of the record, and the store is not asked.
    if (ordered.size() <= 3)
        return ordered;
    const std::vector<qint64> order = PackageStores::instance().getExamContentOrderSync(*this);
    if (order.empty())
        return ordered;
    std::map<qint64, std::size_t> position;
    // emplace keeps the first position of an id that the stored order lists twice.
    for (std::size_t i = 0; i < order.size(); ++i)
        position.emplace(order[i], i);
    const auto rank = [&](const ExamContent &content) {
        const auto it = position.find(content.id);
        // An id missing from the stored order ranks behind all listed ones, whose positions end at
        // order.size() - 1.
        return it == position.end() ? order.size() : it->second;
    };
    // Sorts the places rather than the records: GCC 12 takes a record's optional text for
    // uninitialised in the moves of a sort of the records themselves.
    std::vector<std::size_t> places(ordered.size());
    std::iota(places.begin(), places.end(), std::size_t { 0 });
    // Stability keeps unlisted exam contents in record order. With ids 1, 2, 3, 4 and the stored
    // order 4, 2 the ranks are 2, 1, 2, 0, the places become 3, 1, 0, 2, and the result is 4, 2,
    // 1, 3.
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return rank(ordered[a]) < rank(ordered[b]); });
    std::vector<ExamContent> sorted;
    sorted.reserve(ordered.size());
    // Moving waits until the sort is done because rank reads the ids from ordered; each place
    // occurs once, so no record is moved twice.
    for (const std::size_t place : places)
        sorted.push_back(std::move(ordered[place]));
    return sorted;
}

QCoro::Task<SubjectChoices> Package::userSubjects() const
{
    SubjectChoices all;
    const std::vector<ExamContent> ordered = orderedExamContents();
    const std::size_t consulted = std::min<std::size_t>(ordered.size(), 16);
    for (std::size_t i = 0; i < consulted; ++i) {
        // The exam contents are awaited one after another in order, which is what lets a later one
        // replace an earlier title. A replaced key keeps its first place in the list.
        const SubjectChoices chosen = co_await PackageStores::instance().getSubjects(*this, ordered[i].id);
        for (const auto &[key, value] : chosen)
            putSubjectChoice(all, key, value);
    }
    co_return all;
}

QCoro::Task<> Package::saveUserSubjects(SubjectChoices subjects, qint64 examContentId) const
{
    co_await PackageStores::instance().setSubjects(*this, examContentId, std::move(subjects));
}

void Package::markExamContentAsSelected(qint64 examContentId) const
{
    // The task is started and not awaited, so a caller that reads the order straight afterwards
    // cannot count on the change.
    spawn(PackageStores::instance().markExamContentAsSelected(*this, examContentId));
}

QCoro::Task<std::shared_ptr<PackageSetting>> Package::getPackageSetting() const
{
    PackageStores &stores = PackageStores::instance();
    PackageSettingsMap settings = co_await stores.packageSettings();
    // The key must match the map's decimal form: package 7 is found under "7".
    const QString key = QString::number(id);
    if (const auto it = settings.find(key); it != settings.end())
        co_return it->second;
    auto made = std::make_shared<PackageSetting>(id);
    // The map and the caller share this one record, so a change made through the returned pointer
    // shows in the map's entry as well.
    settings[key] = made;
    // The new record is handed out only after the save has finished; if the save throws, the
    // caller gets the exception instead.
    co_await stores.savePackageSettings(std::move(settings));
    co_return made;
}
