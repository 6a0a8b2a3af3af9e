#pragma once

#include "core/home/home_tile_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Q_PROPERTY pointers need their types complete.
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"

class Package;

// The exam-content tiles that exam preparation offers for a package: practice (and theory) tiles
// of the first exam contents, study-material tiles, and "Explore More Exams" when the package has
// more exam contents than tiles.
struct ExamContentTiles
{
    std::vector<HomeTile> practice;
    std::vector<HomeTile> studyMaterial;
    std::optional<HomeTile> more;
};

// What the Home tab shows for the active package and the edition: the tiles of its two action
// grids, which promotion cards appear, the related packages, and the taps of its own tiles. The
// tab's view (MainPage.qml) makes it:
//     MainPageController { id: page; appState: mainPage.appState }
// The tiles follow the active package (rebuilt when the app-wide state changes); the related
// packages load once, when loadRelatedPackages() is first called (the "DISCOVER" section on
// screen).
class MainPageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // The edition; the edition of this build when none is set.
    Q_PROPERTY(PartnerParams *partner READ partner WRITE setPartner NOTIFY partnerChanged)
    Q_PROPERTY(QString packageDisplayName READ packageDisplayName NOTIFY packageChanged)
    // The active package has exam content 1 (the UTME).
    Q_PROPERTY(bool forUtme READ forUtme NOTIFY packageChanged)
    Q_PROPERTY(QString youtubeUrl READ youtubeUrl NOTIFY partnerChanged)
    Q_PROPERTY(bool youtubeShown READ youtubeShown NOTIFY partnerChanged)
    Q_PROPERTY(HomeTileModel *startLearningTiles READ startLearningTiles CONSTANT)
    Q_PROPERTY(HomeTileModel *buildKnowledgeTiles READ buildKnowledgeTiles CONSTANT)
    // The related packages (Package values) and their ids, in the reference package's order.
    Q_PROPERTY(QVariantList relatedPackages READ relatedPackages NOTIFY relatedPackagesChanged)
    Q_PROPERTY(QVariantList relatedPackageIds READ relatedPackageIds NOTIFY relatedPackagesChanged)
    // The active package id handed to the package cards; null when none.
    Q_PROPERTY(QVariant activePackageId READ activePackageId NOTIFY relatedPackagesChanged)

public:
    // Where the Home tab's parts come from; the fields left empty take the installed ones
    // (setDefaultSources), else the running program's.
    struct Sources
    {
        // The exam-content tiles of a package: exam preparation's.
        std::function<ExamContentTiles(const Package &)> examContentTiles;
        // Every stored package (the related packages are among them).
        std::function<QCoro::Task<std::vector<std::shared_ptr<Package>>>()> packages;
        // The active package id of the stored settings.
        std::function<QCoro::Task<std::optional<qint64>>()> settingsPackageId;
    };
    // The sources of every controller made later; empty sources restore the program's (tests).
    static void setDefaultSources(Sources sources);

    explicit MainPageController(QObject *parent = nullptr);
    ~MainPageController() override;

    AppState *appState() const;
    void setAppState(AppState *appState);
    PartnerParams *partner() const;
    void setPartner(PartnerParams *partner);

    QString packageDisplayName() const;
    bool forUtme() const;
    QString youtubeUrl() const;
    bool youtubeShown() const { return !youtubeUrl().isEmpty(); }
    HomeTileModel *startLearningTiles() const { return _startLearning; }
    HomeTileModel *buildKnowledgeTiles() const { return _buildKnowledge; }
    QVariantList relatedPackages() const;
    QVariantList relatedPackageIds() const;
    QVariant activePackageId() const;

    // The page frame by the available width: grid columns (4 from 1050, 3 from 680, 2 from 430,
    // else 1), side margin (28 from 900, else 16) and content width (at most 1180).
    Q_INVOKABLE static int gridColumns(double availableWidth);
    Q_INVOKABLE static double sideMargin(double availableWidth);
    Q_INVOKABLE static double contentWidth(double availableWidth);
    // The promotion cards stand side by side from this width when there is more than one.
    Q_INVOKABLE static bool promotionsSideBySide(double availableWidth, int cards);

    // The exam-content chooser ("Preferred Subjects"), then the subject dialog; "Submit" stores
    // the learner's preferred subjects (PreferredSubjects).
    Q_INVOKABLE void editUserSubjects();
    // Loads the related packages once; later calls do nothing.
    Q_INVOKABLE void loadRelatedPackages();
    QCoro::Task<void> loadRelated();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appStateChanged();
    void partnerChanged();
    void packageChanged();
    void relatedPackagesChanged();

private:
    std::shared_ptr<Package> activePackage() const;
    void rebuildTiles();
    QCoro::Task<void> editSubjectsOf(qint64 examContentId);

    Sources _sources;
    QPointer<AppState> _appState;
    QPointer<PartnerParams> _partner;
    HomeTileModel *_startLearning;
    HomeTileModel *_buildKnowledge;
    std::vector<std::shared_ptr<Package>> _related;
    std::optional<qint64> _activePackageId;
    bool _relatedRequested = false;
    QMetaObject::Connection _providerConnection;
};
