/*
 * Fills the picker's cards, first from packages on this device and then from the refreshed
 * catalogue, and carries a tapped card through to activation or the set-up page. Everything
 * outside is reached through a table of functions settled in the constructor, with the services
 * wrapped in the anonymous namespace as the last choice. The card model owns the list and the set
 * of busy ids. The active id is held by both model and controller, so the two are set together.
 * Waits that belong to the page are guarded by the controller's lifetime, while a confirmed choice
 * runs on without it.
 */
#include "select_package_controller.h"

#include "with_timeout.h"
#include "content/packages/package_handler.h"
#include "content/packages/retrieve_packages.h"
#include "content/setup/package_setup_controller.h"
#include "core/dialogs/dialog_service.h"
#include "core/layout/responsive.h"
#include "core/network/network_request.h"
#include "core/network/qml_network_access.h"
#include "core/state/app_state.h"
#include "core/util/assets.h"
#include "core/util/helpers.h"
#include "model/learner/setting.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/packages/package_service.h"
#include "storage/practice/cache_handler.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

SelectPackageController::Sources &installedPickerSources()
{
    // Read by the constructor only, so a table put here affects just the controllers built
    // afterwards.
    static SelectPackageController::Sources sources;
    return sources;
}

QCoro::Task<std::optional<qint64>> storedActivePackageId()
{
    const std::shared_ptr<Setting> setting = co_await PrefService::instance().setting();
    // A missing settings record and a record without an active package look the same to the
    // picker.
    co_return setting ? setting->active_package : std::nullopt;
}

QCoro::Task<SelectPackageController::PackageList> allStoredPackages()
{
    co_return co_await PackageService::instance().all();
}

QCoro::Task<SelectPackageController::PackageList> defaultCataloguePackages()
{
    std::vector<Package> packages = co_await PackageHandler::getDefaultPackages();
    SelectPackageController::PackageList shared;
    shared.reserve(packages.size());
    for (Package &package : packages)
        shared.push_back(std::make_shared<Package>(std::move(package)));
    co_return shared;
}

QCoro::Task<SelectPackageController::PackageList> refreshedCatalogue()
{
    RetrievePackages retrieve;
    co_return co_await retrieve.run();
}

QCoro::Task<std::shared_ptr<PackageSetting>> settingOfPackage(std::shared_ptr<Package> package)
{
    co_return co_await package->getPackageSetting();
}

QCoro::Task<void> activatePickedPackage(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> setting)
{
    co_await AppState::instance().setPackage(std::move(package), std::move(setting));
}

QCoro::Task<bool> confirmSwitch(QString title, QString message, QString confirmLabel)
{
    Confirmation question {
        .title = std::move(title),
        .message = std::move(message),
        .continueLabel = std::move(confirmLabel),
        .cancelLabel = QStringLiteral("Cancel"),
    };
    const std::optional<bool> answer = co_await DialogService::instance().confirm(std::move(question));
    // A dialog that ends without an answer counts as a refusal.
    co_return answer.value_or(false);
}

QCoro::Task<void> dropCourseList(qint64 examContentId)
{
    co_await CacheHandler::instance().deleteCourseList(examContentId);
}

} // namespace

PackageCardModel::PackageCardModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PackageCardModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a card and has no children.
    return parent.isValid() ? 0 : int(_packages.size());
}

QVariant PackageCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_packages.size()))
        return {};
    const Package &package = *_packages[size_t(index.row())];
    // Without an active id no card is current.
    const bool current = _activePackageId && *_activePackageId == package.id;
    switch (role) {
    case PackageIdRole:
        return package.id;
    case DisplayNameRole:
        return package.display_name;
    case YearVersionRole:
        return package.year_version;
    case ExamContentTextRole:
        return SelectPackageController::examContentCountText(int(package.exam_contents.size()));
    case LogoSourceRole:
        return logoSource(package).toString();
    case IsCurrentRole:
        return current;
    case IsSelectingRole:
        return isSelecting(package.id);
    case AccessibleNameRole:
        return package.display_name + QStringLiteral(". ")
            + (current ? QStringLiteral("Current package") : QStringLiteral("Select package"));
    default:
        return {};
    }
}

QHash<int, QByteArray> PackageCardModel::roleNames() const
{
    return { { PackageIdRole, "packageId" },     { DisplayNameRole, "displayName" },
             { YearVersionRole, "yearVersion" }, { ExamContentTextRole, "examContentText" },
             { LogoSourceRole, "logoSource" },   { IsCurrentRole, "isCurrent" },
             { IsSelectingRole, "isSelecting" }, { AccessibleNameRole, "accessibleName" } };
}

void PackageCardModel::setPackages(std::vector<std::shared_ptr<Package>> packages)
{
    // Null entries go first, because data(), package() and setSelecting() dereference each element
    // unchecked. The busy ids are kept apart from the list and survive this call, so a card stays
    // busy when the refreshed catalogue arrives in the middle of a choice.
    std::erase(packages, nullptr);
    beginResetModel();
    _packages = std::move(packages);
    _loaded = true;
    endResetModel();
    // Emitted even when the count has not changed, because `loaded` notifies through the same
    // signal: a first list that is empty leaves the count at 0 but turns `loaded` true.
    emit countChanged();
}

std::shared_ptr<Package> PackageCardModel::package(qint64 packageId) const
{
    for (const std::shared_ptr<Package> &package : _packages) {
        if (package->id == packageId)
            return package;
    }
    return nullptr;
}

void PackageCardModel::setActivePackageId(std::optional<qint64> id)
{
    if (_activePackageId == id)
        return;
    _activePackageId = id;
    // Both the card losing the mark and the one gaining it change, so the whole range is
    // announced.
    refreshAll();
}

void PackageCardModel::setSelecting(qint64 packageId, bool selecting)
{
    if (selecting)
        _selecting.insert(packageId);
    else
        _selecting.erase(packageId);
    // The loop does not stop at the first match: should two cards carry the same id, both show the
    // busy state and both need the signal.
    for (size_t i = 0; i < _packages.size(); ++i) {
        if (_packages[i]->id == packageId)
            emit dataChanged(index(int(i)), index(int(i)), { IsSelectingRole });
    }
}

void PackageCardModel::refreshAll()
{
    // With no rows the last index would be -1, hence the test. No roles are named, which tells
    // views to read all of them again.
    if (!_packages.empty())
        emit dataChanged(index(0), index(int(_packages.size()) - 1));
}

QUrl PackageCardModel::logoSource(const Package &package)
{
    const QString logo = package.logoUrl();
    // Only the prefix decides, so http and https both go through the address check and other text
    // is taken as an asset path. A refused address yields an empty URL. An admitted one is
    // registered before it is returned, which makes reading the logo role more than a plain
    // lookup.
    if (logo.startsWith(QLatin1String("http"))) {
        const QUrl url(logo);
        if (!NetworkRequest::isAllowedAddress(url))
            return QUrl();
        QmlNetworkAccessFactory::allowPicture(url);
        return url;
    }
    return Assets::assetUrl(logo);
}

void SelectPackageController::setDefaultSources(Sources sources)
{
    installedPickerSources() = std::move(sources);
}

SelectPackageController::SelectPackageController(QObject *parent)
    : SelectPackageController(Sources {}, parent)
{
}

SelectPackageController::SelectPackageController(Sources sources, QObject *parent)
    : PageController(parent)
    , _sources(std::move(sources))
    , _cards(new PackageCardModel(this))
{
    const Sources &installed = installedPickerSources();
    // Decides field by field: the caller's function, else the installed one, else the
    // application's own. A caller that sets only `confirm` therefore still gets the other
    // functions from the lower levels. The parameters are generic because the fields have
    // different function types.
    auto fill = [](auto &field, const auto &installedField, auto fallback) {
        if (field)
            return;
        if (installedField)
            field = installedField;
        else
            field = fallback;
    };
    fill(_sources.activePackageId, installed.activePackageId, &storedActivePackageId);
    fill(_sources.storedPackages, installed.storedPackages, &allStoredPackages);
    fill(_sources.defaultPackages, installed.defaultPackages, &defaultCataloguePackages);
    fill(_sources.refreshPackages, installed.refreshPackages, &refreshedCatalogue);
    // Before an app state is installed, this reads as no active package.
    fill(_sources.activePackage, installed.activePackage, []() -> std::shared_ptr<Package> {
        const AppState *state = AppState::installed();
        return state ? state->package : nullptr;
    });
    fill(_sources.packageSetting, installed.packageSetting, &settingOfPackage);
    fill(_sources.setPackage, installed.setPackage, &activatePickedPackage);
    fill(_sources.storePackage, installed.storePackage,
         [](std::shared_ptr<Package> package) { spawn(PackageService::instance().add(std::move(package))); });
    fill(_sources.deleteCourseList, installed.deleteCourseList, &dropCourseList);
    fill(_sources.goToHomePage, installed.goToHomePage, [] { Helpers::goToHomePage(); });
    fill(_sources.openSetupPage, installed.openSetupPage, &PackageSetupController::openSetupPage);
    fill(_sources.confirm, installed.confirm, &confirmSwitch);
    // Limits are taken as one set, not merged: a caller that passes Limits with only `server`
    // changed gets 5 s and 8 s for the other two, whatever was installed.
    _limits = _sources.limits.value_or(installed.limits.value_or(Limits {}));
}

SelectPackageController::~SelectPackageController() = default;

QString SelectPackageController::countText() const
{
    return packageCountText(_cards->rowCount());
}

void SelectPackageController::setList(PackageList packages)
{
    _cards->setPackages(std::move(packages));
    // The text is computed from the model's row count, so it is announced after the list has been
    // replaced.
    emit countTextChanged();
}

QCoro::Task<SelectPackageController::PackageList> SelectPackageController::loadOfflinePackages()
{
    std::optional<PackageList> stored =
        co_await guarded(this, withTimeout(_sources.storedPackages(), _limits.storedPackages));
    // An empty stored list is still an answer and is returned as it is; only a failure or a passed
    // limit leads to the default catalogue.
    if (stored)
        co_return std::move(*stored);
    // The default catalogue, without a limit; nothing when that fails too.
    try {
        PackageList fallback = co_await guarded(this, _sources.defaultPackages());
        co_return fallback;
    } catch (const OwnerGone &) {
        // Must come before the catch-all, which would otherwise turn the owner's disappearance
        // into an ordinary empty list and let the load carry on.
        throw;
    } catch (...) {
        co_return PackageList {};
    }
}

QCoro::Task<void> SelectPackageController::loadPage()
{
    // The two layers mean different things. An empty outer value is a failed or late read and
    // leaves the former active id alone; an empty inner value is a real answer, no active package,
    // and clears the mark.
    const std::optional<std::optional<qint64>> activeId =
        co_await guarded(this, withTimeout(_sources.activePackageId(), _limits.settings));
    if (activeId) {
        _activePackageId = *activeId;
        _cards->setActivePackageId(_activePackageId);
    }
    PackageList offline = co_await loadOfflinePackages();
    // The active id was set above, so the first cards already appear with the right one marked.
    setList(std::move(offline));

    std::optional<PackageList> refreshed =
        co_await guarded(this, withTimeout(_sources.refreshPackages(), _limits.server));
    // A failed, late or empty refresh leaves the offline list showing.
    if (refreshed && !refreshed->empty())
        setList(std::move(*refreshed));
}

void SelectPackageController::tap(qint64 packageId)
{
    const std::shared_ptr<Package> package = _cards->package(packageId);
    if (!package || _cards->isSelecting(packageId))
        return;
    spawn(handleTap(package));
}

QCoro::Task<void> SelectPackageController::handleTap(std::shared_ptr<Package> package)
{
    // Tapping the current card, or any card while no package is active, goes on without a
    // question. Otherwise, with "abc" active, a tap on "xyz" asks "Switch from ABC to XYZ?".
    const bool current = _activePackageId && *_activePackageId == package->id;
    const std::shared_ptr<Package> active = _sources.activePackage();
    if (!current && active) {
        const QString message = QStringLiteral("Switch from ") + active->name.toUpper() + QStringLiteral(" to ")
            + package->name.toUpper() + QStringLiteral("?");
        const bool confirmed = co_await guarded(
            this, _sources.confirm(QStringLiteral("Switch package?"), message, QStringLiteral("Switch package")));
        if (!confirmed)
            co_return;
    }
    co_await packageSelected(std::move(package));
}

QCoro::Task<void> SelectPackageController::packageSelected(std::shared_ptr<Package> package)
{
    // Tested again although tap() did so, because the card is marked busy only below, after the
    // confirmation: of two taps that both passed it, the second ends here.
    if (_cards->isSelecting(package->id))
        co_return;
    _cards->setSelecting(package->id, true);
    // The choice is carried out even when the page closes meanwhile: the frame keeps its own
    // sources, and the card is only touched while it is shown.
    const Sources sources = _sources;
    const QPointer<SelectPackageController> self(this);
    const qint64 packageId = package->id;
    // Clears the mark by id, not by row, since the list may have been replaced during the waits.
    // The guarded pointer is null once the controller is destroyed, and then nothing is touched.
    auto idle = [self, packageId] {
        if (self)
            self->_cards->setSelecting(packageId, false);
    };
    try {
        const bool builtInOnly = hasOnlyBuiltInExamContents(*package);
        std::shared_ptr<PackageSetting> setting = co_await sources.packageSetting(package);
        // The active package is asked for after the wait above, so the decision uses the state at
        // this moment. With nothing active, exam contents 1 and 5 activate at once, while 1 and 7
        // open the set-up page; with a package active, the set-up page opens in either case.
        if (builtInOnly && !sources.activePackage()) {
            co_await sources.setPackage(package, setting);
            sources.storePackage(package);
            // A package without exam contents has no course list to drop.
            if (!package->exam_contents.empty())
                co_await sources.deleteCourseList(package->exam_contents.front().id);
            // Comes last, so the package is already active and the awaited deletion of its first
            // exam content's course list has ended when the home page opens.
            sources.goToHomePage();
        } else {
            sources.openSetupPage(package, setting);
        }
    } catch (...) {
        // A failed choice must free the card too, or tap() would go on ignoring it.
        idle();
        throw;
    }
    idle();
}

void SelectPackageController::showPackages(PackageList packages, std::optional<qint64> activePackageId)
{
    _activePackageId = activePackageId;
    _cards->setActivePackageId(activePackageId);
    setList(std::move(packages));
}

void SelectPackageController::showPackageValues(const QVariantList &packages, const QVariant &activePackageId)
{
    PackageList list;
    for (const QVariant &value : packages) {
        // Values that are not packages are skipped. The cards get copies, so later changes to the
        // caller's values do not reach them.
        if (value.canConvert<Package>())
            list.push_back(std::make_shared<Package>(value.value<Package>()));
    }
    std::optional<qint64> active;
    // toLongLong() gives 0 for an invalid or null value, which would be taken for a package with
    // id 0 instead of no active package.
    if (activePackageId.isValid() && !activePackageId.isNull())
        active = activePackageId.toLongLong();
    showPackages(std::move(list), active);
}

int SelectPackageController::columnsFor(double width)
{
    return Responsive::columnsFor(width, { 400, 650, 980 });
}

QString SelectPackageController::packageCountText(int count)
{
    // Only 1 is singular: 0 gives "0 packages available".
    return QString::number(count) + QStringLiteral(" package") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" available");
}

QString SelectPackageController::examContentCountText(int count)
{
    return QString::number(count) + QStringLiteral(" exam content") + (count == 1 ? QString() : QStringLiteral("s"));
}

bool SelectPackageController::hasOnlyBuiltInExamContents(const Package &package)
{
    // A package without exam contents passes the loop and counts as built-in only, which is why
    // packageSelected() checks for an empty list before taking the first element.
    for (const ExamContent &examContent : package.exam_contents) {
        if (examContent.id != 1 && examContent.id != 5)
            return false;
    }
    return true;
}
