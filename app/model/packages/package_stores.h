#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class Package;
class PackageSetting;
class Setting;

// A learner's chosen subjects of one exam content: course id as text -> title, in the order
// they were added.
using SubjectChoices = std::vector<std::pair<QString, QString>>;
// Puts key -> value, replacing the value of an existing key in place.
void putSubjectChoice(SubjectChoices &choices, const QString &key, const QString &value);

// Package settings by package id in decimal.
using PackageSettingsMap = std::map<QString, std::shared_ptr<PackageSetting>>;

// The stores the package and settings records reach: the preference store and the package
// store install themselves here (storage fills it when the preference store is made).
class PackageStores : public Replaceable<PackageStores>
{
    friend Replaceable<PackageStores>;
    // What instance() gives while nothing is installed.
    static PackageStores &processDefault();

public:
    virtual ~PackageStores() = default;

    virtual std::vector<qint64> getExamContentOrderSync(const Package &package) = 0;
    virtual QCoro::Task<void> markExamContentAsSelected(const Package &package, qint64 examContentId) = 0;
    virtual QCoro::Task<SubjectChoices> getSubjects(const Package &package, qint64 examContentId) = 0;
    virtual QCoro::Task<void> setSubjects(const Package &package, qint64 examContentId, SubjectChoices subjects) = 0;
    virtual QCoro::Task<PackageSettingsMap> packageSettings() = 0;
    virtual QCoro::Task<void> savePackageSettings(PackageSettingsMap settings) = 0;
    virtual QCoro::Task<void> saveSettings(std::shared_ptr<Setting> setting) = 0;
    virtual QCoro::Task<std::shared_ptr<Package>> getPackageById(qint64 id) = 0;

    // Fails with StateError while none is installed.
};
