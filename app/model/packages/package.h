#pragma once

#include "box_object.h"
#include "model/record_fields.h"
#include "exam_content.h"
#include "package_stores.h"
#include "related_package.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PackageSetting;

// One entry of the content catalogue: an exam body's offer with its exam contents.
class Package : public BoxObject
{
public:
    qint64 id = 0;
    QString name;
    std::optional<QString> logo;
    QString identifier; // exam body code: "U", "W", "N", "B", "P" select a built-in logo
    std::vector<ExamContent> exam_contents;
    bool has_theory = false;
    QString display_name;
    QString syllabus_url;
    bool topic_mapped = true;
    QString year_version;
    std::vector<RelatedPackage> related_packages;

    static Package fromJson(const Json &json);
    Json toJson() const;

    // The field table of the JSON and the box (model/record_fields.h); box field numbers 3 and
    // 10 are not used.
    template <typename Table, typename Self>
    static void fields(Table &t, Self &p)
    {
        using namespace recordfield;
        t.field("id", 0, p.id, required);
        t.field("name", 1, p.name, required);
        t.field("logo", 2, p.logo, optional);
        t.field("identifier", 4, p.identifier, required);
        t.field("exam_contents", 5, p.exam_contents, required);
        t.field("has_theory", 6, p.has_theory, required);
        t.field("display_name", 7, p.display_name, required);
        t.field("syllabus_url", 8, p.syllabus_url, orDefaultInBoxToo(QString()));
        t.field("topic_mapped", 9, p.topic_mapped, orDefault(true));
        t.field("year_version", 11, p.year_version, required);
        t.field("related_packages", 12, p.related_packages, orDefaultInBoxToo(std::vector<RelatedPackage>()));
    }

    QString logoUrl() const;
    // The edition's syllabus page for the first exam content, else syllabus_url; nothing when
    // the package has no exam content.
    std::optional<QString> syllabusUrl() const;
    bool showForum() const; // no exam content 2
    bool isForUtme() const; // has exam content 1
    bool isWaec() const;    // has exam content 3
    // The subject that holds the UTME reading text's chapters.
    static constexpr qint64 readingTextCourseId = 168;
    // The first exam content in the learner's order lists the reading text subject.
    bool hasReadingText() const;
    // The first exam content with that id, or nothing.
    std::optional<ExamContent> getExamContent(qint64 examContentId) const;

    // The exam contents in the learner's preferred order (a new list).
    std::vector<ExamContent> orderedExamContents() const;
    // The active learner's chosen subjects over the first 16 ordered exam contents; a later
    // exam content's entry replaces an earlier one with the same key.
    QCoro::Task<SubjectChoices> userSubjects() const;
    QCoro::Task<void> saveUserSubjects(SubjectChoices subjects, qint64 examContentId) const;
    // Moves the exam content to the front of the stored order without waiting for the write.
    void markExamContentAsSelected(qint64 examContentId) const;
    // The package's settings record, made and stored on first use.
    QCoro::Task<std::shared_ptr<PackageSetting>> getPackageSetting() const;
};
