#pragma once

#include "core/state/page_controller.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Package;
class PackageSetting;

// The cards of the package picker, one per package in list order: its texts, its logo and whether
// it is the active package or busy carrying out a choice. `loaded` once a list is known (an empty
// catalogue differs from one not read yet).
class PackageCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by SelectPackageController.packages")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY countChanged)

public:
    enum Role {
        PackageIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        YearVersionRole,
        ExamContentTextRole,
        LogoSourceRole,
        IsCurrentRole,
        IsSelectingRole,
        AccessibleNameRole
    };

    explicit PackageCardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loaded() const { return _loaded; }
    void setPackages(std::vector<std::shared_ptr<Package>> packages);
    const std::vector<std::shared_ptr<Package>> &packages() const { return _packages; }
    std::shared_ptr<Package> package(qint64 packageId) const;
    void setActivePackageId(std::optional<qint64> id);
    void setSelecting(qint64 packageId, bool selecting);
    bool isSelecting(qint64 packageId) const { return _selecting.count(packageId) > 0; }

    // The logo as an image source: a web logo as it is when the program may fetch it (https, or
    // http on this machine), else nothing; an asset path as the asset's file.
    static QUrl logoSource(const Package &package);

signals:
    void countChanged();

private:
    void refreshAll();

    std::vector<std::shared_ptr<Package>> _packages;
    std::optional<qint64> _activePackageId;
    std::set<qint64> _selecting;
    bool _loaded = false;
};

// The package picker: the stored packages at once (the default catalogue when they cannot be
// read), then the content server's catalogue; the active package's card is marked current. A
// card either activates its package at once (nothing active yet and only built-in exam contents)
// or opens the package's set-up page; switching away from an active package is confirmed first.
// Each slow source has a limit (settings 5 s, stored packages 8 s, the server 20 s); a limit
// cancels nothing and a late answer is ignored.
// `loading` holds from the start of a load to the server's answer (the stored list shows
// meanwhile); the list is `packages` (not `loaded` before the first one is known, possibly
// empty). No failure ends a load: each source falls back (the default catalogue, an empty list,
// the stored list), so `errorText` stays empty. retry() runs the whole load again; one load runs
// at a time.
class SelectPackageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PackageCardModel *packages READ packages CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged)
    // Loads when the page is complete; off for a view that hands its list over itself (then
    // nothing loads).
    Q_PROPERTY(bool autoLoad MEMBER _autoLoad NOTIFY autoLoadChanged)

public:
    using PackageList = std::vector<std::shared_ptr<Package>>;
    struct Limits
    {
        std::chrono::milliseconds settings { 5000 };
        std::chrono::milliseconds storedPackages { 8000 };
        std::chrono::milliseconds server { 20000 };
    };
    // What the picker reaches; empty fields take the application's own.
    struct Sources
    {
        // The settings record's active package id.
        std::function<QCoro::Task<std::optional<qint64>>()> activePackageId;
        // PackageService::all (the default catalogue when the box is empty).
        std::function<QCoro::Task<PackageList>()> storedPackages;
        // PackageHandler::getDefaultPackages.
        std::function<QCoro::Task<PackageList>()> defaultPackages;
        // RetrievePackages::run.
        std::function<QCoro::Task<PackageList>()> refreshPackages;
        // The app-wide active package, or nullptr.
        std::function<std::shared_ptr<Package>()> activePackage;
        std::function<QCoro::Task<std::shared_ptr<PackageSetting>>(std::shared_ptr<Package>)> packageSetting;
        // Makes the package active: AppState::setPackage.
        std::function<QCoro::Task<void>(std::shared_ptr<Package>, std::shared_ptr<PackageSetting>)> setPackage;
        // PackageService::add (not awaited).
        std::function<void(std::shared_ptr<Package>)> storePackage;
        // CacheHandler::deleteCourseList.
        std::function<QCoro::Task<void>(qint64)> deleteCourseList;
        // Helpers::goToHomePage.
        std::function<void()> goToHomePage;
        // Pushes the package set-up page.
        std::function<void(std::shared_ptr<Package>, std::shared_ptr<PackageSetting>)> openSetupPage;
        // A confirmation dialog: title, message, confirm label; true when confirmed.
        std::function<QCoro::Task<bool>(QString, QString, QString)> confirm;
        std::optional<Limits> limits;
    };
    static void setDefaultSources(Sources sources);

    explicit SelectPackageController(QObject *parent = nullptr);
    SelectPackageController(Sources sources, QObject *parent);
    ~SelectPackageController() override;

    PackageCardModel *packages() const { return _cards; }
    QString countText() const;
    std::optional<qint64> activePackageId() const { return _activePackageId; }

    // The tap on a card.
    Q_INVOKABLE void tap(qint64 packageId);
    QCoro::Task<void> handleTap(std::shared_ptr<Package> package);
    QCoro::Task<void> packageSelected(std::shared_ptr<Package> package);
    // For a view that shows a list of its own (the home page's related packages).
    void showPackages(PackageList packages, std::optional<qint64> activePackageId);
    // The same from QML: a list of Package values and the active package's id (or nothing).
    Q_INVOKABLE void showPackageValues(const QVariantList &packages, const QVariant &activePackageId);

    // The grid's column count at an available width: 4 from 980, 3 from 650, 2 from 400, else 1.
    Q_INVOKABLE static int columnsFor(double width);
    // n + " package" + "s" unless n is 1 + " available".
    static QString packageCountText(int count);
    // n + " exam content" + "s" unless n is 1.
    static QString examContentCountText(int count);
    // Whether every exam content of the package is a built-in one (ids 1 and 5 only).
    static bool hasOnlyBuiltInExamContents(const Package &package);

signals:
    void countTextChanged();
    void autoLoadChanged();

protected:
    // The stored list (with its fall-backs), shown at once, then the server's when it has any.
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _autoLoad && !loading(); }

private:
    void setList(PackageList packages);
    QCoro::Task<PackageList> loadOfflinePackages();

    Sources _sources;
    Limits _limits;
    PackageCardModel *_cards;
    std::optional<qint64> _activePackageId;
    bool _autoLoad = true;
};
