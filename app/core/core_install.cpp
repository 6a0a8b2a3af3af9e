/*
 * Hands the lower layers their answers from the app-wide state: the active package's id and exam
 * content ids, and the applying of a theme. The answers are looked up at each call, so a package
 * that changes later is seen without installing again.
 */
#include "core_install.h"

#include "core/partners/partner_edition_info.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "model/packages/package.h"
#include "storage/database/active_package.h"
#include "storage/prefs/pref_service.h"

namespace {

// The stores' view of the active package: the exam contents of the app-wide state's package.
class ProviderActivePackage final : public ActivePackage
{
public:
    std::optional<QList<int>> examContentIds() const override
    {
        if (!AppState::isInstalled() || !AppState::instance().package)
            return std::nullopt;
        QList<int> ids;
        for (const ExamContent &content : AppState::instance().package->exam_contents)
            ids.append(static_cast<int>(content.id));
        return ids;
    }
};

}

void installCore()
{
    PartnerEditionInfo::install();

    // Static because ActivePackage is given its address, which must stay valid after this function
    // returns.
    static const ProviderActivePackage activePackage;
    ActivePackage::setInstance(&activePackage);

    PrefService &prefs = PrefService::instance();
    prefs.setActivePackageSource([]() -> std::optional<qint64> {
        if (!AppState::isInstalled() || !AppState::instance().package)
            return std::nullopt;
        return AppState::instance().package->id;
    });
    // A theme that arrives while ShellState is not installed is passed over here.
    prefs.setThemeApplier([](ThemeMode mode) {
        if (ShellState::isInstalled())
            ShellState::instance().setTheme(mode);
    });
}
