#pragma once

// The package stores of a test, in memory.

#include "model/packages/package.h"
#include "model/packages/package_stores.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>
#include <vector>

// Chosen subjects by exam content and the stored exam-content order, in memory; records the exam
// contents marked as selected and counts the reads of chosen subjects. Installed while it lives.
class MemoryPackageStores final : public PackageStores
{
public:
    MemoryPackageStores() { PackageStores::setInstance(this); }
    ~MemoryPackageStores() override { PackageStores::setInstance(nullptr); }

    std::vector<qint64> getExamContentOrderSync(const Package &) override { return order; }
    QCoro::Task<void> markExamContentAsSelected(const Package &, qint64 examContentId) override
    {
        selected.push_back(examContentId);
        order.erase(std::remove(order.begin(), order.end(), examContentId), order.end());
        order.insert(order.begin(), examContentId);
        co_return;
    }
    QCoro::Task<SubjectChoices> getSubjects(const Package &, qint64 examContentId) override
    {
        ++subjectReads;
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
    std::vector<qint64> order;
    std::vector<qint64> selected;
    int subjectReads = 0;
};
