#pragma once

// Fixtures shared by the tests of the Home tab: a package store that answers from memory.

#include "model/packages/package.h"
#include "model/packages/package_stores.h"

#include <qcoro/qcorotask.h>

#include <map>

// The package stores of one test: preferred subjects by exam content in memory; records the
// exam contents marked as selected. Installed while it lives.
class MemoryPackageStores final : public PackageStores
{
public:
    MemoryPackageStores() { PackageStores::setInstance(this); }
    ~MemoryPackageStores() override { PackageStores::setInstance(nullptr); }

    std::vector<qint64> getExamContentOrderSync(const Package &) override { return {}; }
    QCoro::Task<void> markExamContentAsSelected(const Package &, qint64 examContentId) override
    {
        selected.push_back(examContentId);
        co_return;
    }
    QCoro::Task<SubjectChoices> getSubjects(const Package &, qint64 examContentId) override
    {
        co_return SubjectChoices(subjects[examContentId]);
    }
    QCoro::Task<void> setSubjects(const Package &, qint64 examContentId, SubjectChoices choices) override
    {
        subjects[examContentId] = std::move(choices);
        co_return;
    }
    QCoro::Task<PackageSettingsMap> packageSettings() override { co_return PackageSettingsMap {}; }
    QCoro::Task<void> savePackageSettings(PackageSettingsMap) override { co_return; }
    QCoro::Task<void> saveSettings(std::shared_ptr<Setting>) override { co_return; }
    QCoro::Task<std::shared_ptr<Package>> getPackageById(qint64) override { co_return std::shared_ptr<Package>(); }

    std::map<qint64, SubjectChoices> subjects;
    std::vector<qint64> selected;
};

// A package with the given exam contents (ids) and related packages (ids).
inline std::shared_ptr<Package> makePackage(qint64 id, const QString &displayName, std::vector<qint64> examContents,
                                            std::vector<qint64> related = {})
{
    auto package = std::make_shared<Package>();
    package->id = id;
    package->name = displayName;
    package->display_name = displayName;
    package->syllabus_url = QStringLiteral("https://syllabus.example/") + QString::number(id);
    for (qint64 examContentId : examContents) {
        ExamContent content;
        content.id = examContentId;
        content.exam_name = QStringLiteral("Exam ") + QString::number(examContentId);
        package->exam_contents.push_back(content);
    }
    for (qint64 relatedId : related) {
        RelatedPackage sibling;
        sibling.id = relatedId;
        sibling.display_name = QStringLiteral("Package ") + QString::number(relatedId);
        package->related_packages.push_back(sibling);
    }
    return package;
}
