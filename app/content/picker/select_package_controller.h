#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QQmlParserStatus>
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
// it is the active package or busy carrying out a choice.
class PackageCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by SelectPackageController.packages")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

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
};

// The package picker: the stored packages at once (the default catalogue when they cannot be
// read), then the content server's catalogue; the active package's card is marked current. A
// card either activates its package at once (nothing active yet and only built-in exam contents)
// or opens the package's set-up page; switching away from an active package is confirmed first.
// Each slow source has a limit (settings 5 s, stored packages 8 s, the server 20 s); a limit
// cancels nothing and a late answer is ignored.
class SelectPackageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PackageCardModel *packages READ packages CONSTANT)
    // "loading" before the first list is known, "empty" for an empty list, else "list".
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY viewChanged)
    // Loads when the page is complete; off for a view that hands its list over itself.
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

    void classBegin() override {}
    void componentComplete() override;

    PackageCardModel *packages() const { return _cards; }
    QString view() const;
    bool isRefreshing() const { return _isRefreshing; }
    QString countText() const;
    std::optional<qint64> activePackageId() const { return _activePackageId; }
    bool hasList() const { return _hasList; }

    // The whole load; ignored while one runs ("Try again" of the empty view).
    Q_INVOKABLE void load();
    QCoro::Task<void> loadPackages();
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
    void viewChanged();
    void isRefreshingChanged();
    void autoLoadChanged();

private:
    void setRefreshing(bool refreshing);
    void setList(PackageList packages);
    QCoro::Task<PackageList> loadOfflinePackages();

    Sources _sources;
    Limits _limits;
    PackageCardModel *_cards;
    std::optional<qint64> _activePackageId;
    bool _hasList = false;
    bool _isRefreshing = false;
    bool _autoLoad = true;
};
