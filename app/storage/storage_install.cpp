/*
 * Connects the domain model's storage interface to the preference service. installStorage()
 * registers one adapter object, and from then on a record's call to PackageStores goes through it
 * to the PrefService current at that moment. The adapter has no state, so the data stays with the
 * service.
 */
#include "storage_install.h"

#include "model/packages/package_stores.h"
#include "storage/prefs/pref_service.h"

#include <qcoro/qcorotask.h>

namespace {

// The stores of the package and settings records: the installed preference service, looked up at
// each call so that a test's replacement serves them while it is installed.
class PreferenceStores final : public PackageStores
{
public:
    std::vector<qint64> getExamContentOrderSync(const Package &package) override
    {
        return PrefService::instance().getExamContentOrderSync(package);
    }
    QCoro::Task<void> markExamContentAsSelected(const Package &package, qint64 examContentId) override
    {
        // The service is chosen when the call is made and its task is returned as it is. Replacing
        // the service later does not redirect a task already started.
        return PrefService::instance().markExamContentAsSelected(package, examContentId);
    }
    QCoro::Task<SubjectChoices> getSubjects(const Package &package, qint64 examContentId) override
    {
        return PrefService::instance().getSubjects(package, examContentId);
    }
    QCoro::Task<void> setSubjects(const Package &package, qint64 examContentId, SubjectChoices subjects) override
    {
        return PrefService::instance().setSubjects(package, examContentId, std::move(subjects));
    }
    QCoro::Task<PackageSettingsMap> packageSettings() override { return PrefService::instance().packageSettings(); }
    QCoro::Task<void> savePackageSettings(PackageSettingsMap settings) override
    {
        return PrefService::instance().savePackageSettings(std::move(settings));
    }
    QCoro::Task<void> saveSettings(std::shared_ptr<Setting> setting) override
    {
        return PrefService::instance().saveSettings(std::move(setting));
    }
    QCoro::Task<std::shared_ptr<Package>> getPackageById(qint64 id) override
    {
        return PrefService::instance().getPackageById(id);
    }
};

}

void installStorage()
{
    // Static because PackageStores receives only a pointer, which must stay valid after this
    // function returns. Calling again installs the same object.
    static PreferenceStores stores;
    PackageStores::setInstance(&stores);
}
