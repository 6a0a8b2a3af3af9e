#pragma once

#include "box_object.h"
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

    QString logoUrl() const;
    // The edition's syllabus page for the first exam content, else syllabus_url; nothing when
    // the package has no exam content.
    std::optional<QString> syllabusUrl() const;
    bool showForum() const; // no exam content 2
    bool isForUtme() const; // has exam content 1
    bool isWaec() const; // has exam content 3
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
