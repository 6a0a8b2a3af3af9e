/*
 * Fills the two tile grids of the Home tab and finds the packages related to the learner's. The
 * sources are fixed at construction; after that each change of app state or edition runs
 * rebuildTiles(), which reads the active package afresh and hands complete lists to the two tile
 * models. Related packages follow a separate path: one asynchronous load that ends in
 * relatedPackagesChanged(). Callbacks that can run after a dialog hold weak references, because
 * the page, the package or the subject list may be gone by then.
 */
#include "main_page_controller.h"

#include "study_destinations.h"

#include "core/home/preferred_subjects.h"

#include "content/chooser/select_user_subjects_controller.h"
#include "core/layout/responsive.h"
#include "core/links/url_launcher.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "content/chooser/exam_content_chooser.h"
#include "model/learner/setting.h"
#include "model/packages/package.h"
#include "prepare/tiles/exam_content_buttons.h"
#include "storage/packages/package_service.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

// A function-local static is created on first use, so setting sources early in startup does not
// depend on the initialization order of other globals.
MainPageController::Sources &installedMainPageSources()
{
    static MainPageController::Sources installed;
    return installed;
}

// The exam-content tiles of exam preparation.
ExamContentTiles preparationTiles(const Package &package)
{
    // The builder takes shared ownership while the caller has just a reference, so it gets its own
    // copy of the package.
    ExamContentButtons buttons(false, std::make_shared<const Package>(package));
    ExamContentTiles tiles;
    tiles.practice = std::move(buttons.practiceButtons);
    tiles.studyMaterial = std::move(buttons.studyMaterialButtons);
    if (buttons.hasMore)
        tiles.more = buttons.getMoreButton();
    return tiles;
}

HomeTile brandTile(const char *key, QString title, const char *icon, const QColor &color, const QColor &tint,
                   std::function<void()> onTap)
{
    return { QString::fromLatin1(key), std::move(title), QString::fromLatin1(icon), color, tint,
             std::move(onTap),         QString() };
}

// The missing sources: the installed ones, else those of the running program.
MainPageController::Sources mainPageWithDefaults()
{
    // Works on a copy and fills each empty field by itself, so a test can replace one source and
    // keep the program's other two. The installed set stays as it was.
    MainPageController::Sources sources = installedMainPageSources();
    if (!sources.examContentTiles)
        sources.examContentTiles = &preparationTiles;
    if (!sources.packages)
        sources.packages = []() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> {
            std::vector<std::shared_ptr<Package>> all = co_await PackageService::instance().all();
            co_return all;
        };
    if (!sources.settingsPackageId)
        sources.settingsPackageId = []() -> QCoro::Task<std::optional<qint64>> {
            // No stored setting and a setting without an active package both come out as no id;
            // loadRelated() then falls back to the active package.
            const std::shared_ptr<Setting> setting = co_await PrefService::instance().setting();
            co_return setting ? setting->active_package : std::nullopt;
        };
    return sources;
}

}

// Replaces the whole set without merging: a field left empty here drops the one installed before.
// Controllers that already exist keep the sources they copied when they were made.
void MainPageController::setDefaultSources(Sources sources)
{
    installedMainPageSources() = std::move(sources);
}

// Leaves both models empty. The tiles come with componentComplete(), which QML calls by itself;
// code that makes a controller directly has to call it, or one of the setters that rebuild.
MainPageController::MainPageController(QObject *parent)
    : QObject(parent)
    , _sources(mainPageWithDefaults())
    , _startLearning(new HomeTileModel(this))
    , _buildKnowledge(new HomeTileModel(this))
{
}

MainPageController::~MainPageController() = default;

// The QPointer turns null when the state that was set is destroyed, so later reads fall back to
// the installed one. The result can still be null when neither exists.
AppState *MainPageController::appState() const
{
    if (_appState)
        return _appState;
    return AppState::installed();
}

// Goes through componentComplete() because the change connection has to move to the new state
// along with the tiles.
void MainPageController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
    componentComplete();
}

PartnerParams *MainPageController::partner() const
{
    return _partner ? _partner.data() : &PartnerParams::instance();
}

void MainPageController::setPartner(PartnerParams *partner)
{
    if (_partner == partner)
        return;
    _partner = partner;
    emit partnerChanged();
    rebuildTiles();
}

// Can run more than once: QML may assign appState first and complete the object afterwards.
// Dropping the old connection first keeps one rebuild per state change instead of several, and
// stops a replaced state from driving the tiles.
void MainPageController::componentComplete()
{
    // The tiles follow the active package of the app-wide state.
    disconnect(_providerConnection);
    if (AppState *state = appState())
        _providerConnection = connect(state, &AppState::changed, this, [this] {
            emit packageChanged();
            rebuildTiles();
        });
    emit packageChanged();
    rebuildTiles();
}

std::shared_ptr<Package> MainPageController::activePackage() const
{
    AppState *state = appState();
    return state ? state->package : nullptr;
}

QString MainPageController::packageDisplayName() const
{
    const std::shared_ptr<Package> package = activePackage();
    return package ? package->display_name : QString();
}

bool MainPageController::forUtme() const
{
    const std::shared_ptr<Package> package = activePackage();
    return package && package->isForUtme();
}

QString MainPageController::youtubeUrl() const
{
    return partner()->youtubeUrl();
}

// Builds both grids from nothing, so it may be called at any time, also without a package; the
// tiles that need none are still there. The order of the push_back calls is the order of the
// tiles.
void MainPageController::rebuildTiles()
{
    const std::shared_ptr<Package> package = activePackage();
    const PartnerParams &edition = *partner();
    ExamContentTiles examTiles;
    if (package)
        examTiles = _sources.examContentTiles(*package);

    const QColor primary = edition.primary500();
    const QColor primaryLight = edition.primary50();
    const QColor secondary = edition.secondary500();
    const QColor secondaryLight = edition.secondary50();

    std::vector<HomeTile> start = std::move(examTiles.practice);
    if (PartnerParams::isTutorella())
        start.push_back(brandTile("find-tutor", QStringLiteral("Find a Tutor"), "support_agent", primary, primaryLight,
                                  [] { StudyDestinations::openTutorPage(); }));
    // The tile's tap action outlives this call. A weak reference lets it mark the choice on the
    // package the tile was built for without keeping that package alive after a switch; if it is
    // gone, the search page opens without the mark.
    const std::weak_ptr<Package> weakPackage = package;
    start.push_back(brandTile(
        "search-content", QStringLiteral("Search Content"), "manage_search", primary, primaryLight, [weakPackage] {
            ExamContentChooser::show(
                [weakPackage](const ExamContent &examContent) {
                    if (const std::shared_ptr<Package> chosenIn = weakPackage.lock())
                        chosenIn->markExamContentAsSelected(examContent.id);
                    Router::instance().push(QStringLiteral("/question-search-page"), QVariant::fromValue(examContent));
                },
                QStringLiteral("Choose where to search"));
        }));
    // Added last so it closes the grid: with two practice tiles the order is practice, practice,
    // any tutor tile, search, more.
    if (examTiles.more)
        start.push_back(std::move(*examTiles.more));

    std::vector<HomeTile> knowledge;
    // Only a package that ships the reading text's chapters shows its tile.
    if (package && package->isForUtme() && package->hasReadingText())
        knowledge.push_back(
            brandTile("reading-text", QStringLiteral("Lekki Headmaster"), "newspaper", secondary, secondaryLight,
                      [] { Router::instance().push(QStringLiteral("/list-reading-text-chapters-page")); }));
    for (HomeTile &tile : examTiles.studyMaterial)
        knowledge.push_back(std::move(tile));
    const QString syllabus = package ? package->syllabusUrl().value_or(QString()) : QString();
    knowledge.push_back(
        brandTile("syllabus", (package ? package->display_name : QString()) + QStringLiteral(" Syllabus"), "assignment",
                  secondary, secondaryLight, [syllabus] { UrlLauncherAll::instance().launchUrl(syllabus); }));
    knowledge.push_back(brandTile("study-coach", QStringLiteral("Study Coach"), "school", primary, primaryLight,
                                  [] { Router::instance().push(QStringLiteral("/study-coach")); }));

    // The model objects stay the same and just their contents change, which the CONSTANT
    // properties in the header rely on.
    _startLearning->setTiles(std::move(start));
    _buildKnowledge->setTiles(std::move(knowledge));
}

int MainPageController::gridColumns(double availableWidth)
{
    return Responsive::columnsFor(availableWidth, { 430, 680, 1050 });
}

double MainPageController::sideMargin(double availableWidth)
{
    return availableWidth >= 900 ? 28 : 16;
}

// The margin counts twice and the result is kept between 0 and 1180. A width of 1300 leaves 1244
// and gives 1180; 800 gives 768; 20 would give -12 and gives 0. The wider margin from 900 on makes
// the content narrower there: 899 gives 867, 900 gives 844.
double MainPageController::contentWidth(double availableWidth)
{
    return std::max(0.0, std::min(1180.0, availableWidth - 2 * sideMargin(availableWidth)));
}

bool MainPageController::promotionsSideBySide(double availableWidth, int cards)
{
    return availableWidth >= 760 && cards > 1;
}

void MainPageController::editUserSubjects()
{
    // The chooser may answer after the page has closed, so the callback tests the controller
    // before it starts the subject dialog.
    const QPointer<MainPageController> self(this);
    ExamContentChooser::show(
        [self](const ExamContent &examContent) {
            if (self)
                spawn(self->editSubjectsOf(examContent.id));
        },
        QStringLiteral("Preferred Subjects"));
}

QCoro::Task<void> MainPageController::editSubjectsOf(qint64 examContentId)
{
    const QPointer<PreferredSubjects> subjects = &PreferredSubjects::instance();
    const SubjectChoices current = subjects->choices();
    const std::optional<SubjectChoices> chosen =
        co_await guarded(this, showSelectUserSubjectsDialog(current, examContentId));
    // Tests whether the dialog was answered, not whether subjects were picked: an empty selection
    // that was submitted is still saved. The subject list is tested again because it may have been
    // destroyed during the wait.
    if (!chosen || !subjects)
        co_return;
    co_await subjects->save(*chosen, examContentId);
}

void MainPageController::loadRelatedPackages()
{
    if (_relatedRequested)
        return;
    // Set before the load starts, so a second call during the wait does not begin another one.
    _relatedRequested = true;
    spawn(loadRelated());
}

// Takes as reference the stored package named by the settings, else the active one, and looks up
// its related ids among the stored packages. With stored ids 7, 3, 5, settings id 7 and related
// ids 5, 9, 3 the result is 5, 3: the reference's order holds and ids that are not stored drop
// out.
QCoro::Task<void> MainPageController::loadRelated()
{
    const std::vector<std::shared_ptr<Package>> stored = co_await guarded(this, _sources.packages());
    const std::optional<qint64> settingsId = co_await guarded(this, _sources.settingsPackageId());

    std::shared_ptr<Package> reference;
    for (const std::shared_ptr<Package> &package : stored) {
        if (package && settingsId && package->id == *settingsId) {
            reference = package;
            break;
        }
    }
    if (!reference)
        reference = activePackage();

    std::vector<std::shared_ptr<Package>> related;
    if (reference) {
        for (const RelatedPackage &wanted : reference->related_packages) {
            for (const std::shared_ptr<Package> &package : stored) {
                if (package && package->id == wanted.id) {
                    related.push_back(package);
                    break;
                }
            }
        }
    }
    _related = std::move(related);
    // The settings' id is kept even when no stored package has it; the active package's id steps
    // in when the settings name none.
    _activePackageId = settingsId;
    if (!_activePackageId) {
        if (const std::shared_ptr<Package> active = activePackage())
            _activePackageId = active->id;
    }
    emit relatedPackagesChanged();
}

QVariantList MainPageController::relatedPackages() const
{
    QVariantList list;
    // Each value is a copy of the package. No null test is needed, as loadRelated() adds no null
    // entries.
    for (const std::shared_ptr<Package> &package : _related)
        list << QVariant::fromValue(*package);
    return list;
}

QVariantList MainPageController::relatedPackageIds() const
{
    QVariantList list;
    for (const std::shared_ptr<Package> &package : _related)
        list << QVariant::fromValue(package->id);
    return list;
}

QVariant MainPageController::activePackageId() const
{
    return _activePackageId ? QVariant::fromValue(*_activePackageId) : QVariant();
}
