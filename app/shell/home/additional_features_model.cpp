/*
 * Supplies the home page's feature cards to QML and carries out the tap on a card. The rows are
 * computed from the edition and the active package's forum switch, then swapped in under a model
 * reset when the app state reports a change or one of the two properties is set. Views read them
 * by role, scripts as a map, both from the same vector. A tap is resolved through the row's key
 * rather than its number, so the keys tie the list to the navigation code.
 */
#include "additional_features_model.h"

#include "study_destinations.h"

#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/util/readiness_score.h"
#include "model/packages/package.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

AdditionalFeaturesModel::AdditionalFeaturesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Depends on its arguments alone, so the list can be computed without a model. Each key needs a
// matching branch in activate(); a key without one makes a card whose tap does nothing.
std::vector<AdditionalFeaturesModel::Feature> AdditionalFeaturesModel::features(const PartnerParams &edition,
                                                                                bool packageShowsForum)
{
    std::vector<Feature> list {
        { QStringLiteral("flashcards"), QStringLiteral("Flashcards"),
          QStringLiteral("Quickly master your subjects with our flashcard feature. Learn on the go, test your "
                         "knowledge, and improve your retention."),
          QStringLiteral("style"), edition.accent600(), QStringLiteral("Flashcard") },
        { QStringLiteral("performance"), QStringLiteral("Performance Analyzer"),
          QStringLiteral("Track your progress and identify areas for improvement with our in-depth performance "
                         "analyzer. Gain insights on your strengths and weaknesses."),
          QStringLiteral("speed"), edition.primary500(), QStringLiteral("View") },
        { QStringLiteral("readiness"), QStringLiteral("Readiness Checker"),
          QStringLiteral("Do you want to know if you're ready or not? Based on your activity, we can intelligently "
                         "evaluate your degree of readiness for this exam."),
          QStringLiteral("score"), edition.secondary500(), QStringLiteral("Show Me") },
        { QStringLiteral("progress-report"), QStringLiteral("Progress Report"),
          QStringLiteral("Generate weekly or custom study reports with accuracy trends, subject strengths, focus "
                         "topics, and readiness movement."),
          QStringLiteral("summarize"), edition.accent600(), QStringLiteral("Report") },
        { QStringLiteral("games"), QStringLiteral("Games"),
          QStringLiteral("Play fast educational challenges that train speed, accuracy, time management, and exam "
                         "readiness with real CBT questions."),
          QStringLiteral("sports_esports"), edition.primary500(), QStringLiteral("Play") },
    };
    // Both switches must be on; otherwise the list has five rows. The forum comes last, so its
    // coming or going leaves the row numbers of the other cards unchanged.
    if (edition.forumEnabled() && packageShowsForum)
        list.push_back({ QStringLiteral("forum"), QStringLiteral("Online Forum"),
                         QStringLiteral("Connect with fellow students, share insights, and get answers to your "
                                        "questions on our active forum."),
                         QStringLiteral("comment"), edition.primary500(), QStringLiteral("Forum") });
    return list;
}

int AdditionalFeaturesModel::rowCount(const QModelIndex &parent) const
{
    // In a flat list a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(_features.size());
}

QVariant AdditionalFeaturesModel::data(const QModelIndex &index, int role) const
{
    // The check for negative rows also protects the cast below, where -1 would become a huge
    // index.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Feature &feature = _features[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return feature.key;
    case Qt::DisplayRole:
    case TitleRole:
        return feature.title;
    case DescriptionRole:
        return feature.description;
    case IconRole:
        return feature.icon;
    case AccentRole:
        return feature.accent;
    case ActionLabelRole:
        return feature.actionLabel;
    default:
        return {};
    }
}

// These are the names QML delegates use. get() returns the same six as map keys, so a rename has
// to be made in both places.
QHash<int, QByteArray> AdditionalFeaturesModel::roleNames() const
{
    return { { KeyRole, "key" },   { TitleRole, "title" },   { DescriptionRole, "description" },
             { IconRole, "icon" }, { AccentRole, "accent" }, { ActionLabelRole, "actionLabel" } };
}

// The QPointer turns null when the set object is destroyed, and the installed state takes over
// again. rebuild() and componentComplete() accept a null result.
AppState *AdditionalFeaturesModel::appState() const
{
    if (_appState)
        return _appState;
    return AppState::installed();
}

void AdditionalFeaturesModel::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
    // Called again to move the change connection to the new state; it also rebuilds the rows,
    // since the new state may have another package.
    componentComplete();
}

PartnerParams *AdditionalFeaturesModel::partner() const
{
    return _partner ? _partner.data() : &PartnerParams::instance();
}

// Only replacing the edition object rebuilds the rows. No signal of the edition itself is
// connected here, so a change inside it shows up at the next rebuild.
void AdditionalFeaturesModel::setPartner(PartnerParams *partner)
{
    if (_partner == partner)
        return;
    _partner = partner;
    emit partnerChanged();
    rebuild();
}

void AdditionalFeaturesModel::componentComplete()
{
    // This runs once from QML and again after each change of appState. Without dropping the
    // earlier connection, the previous state would go on triggering rebuilds, and repeated calls
    // for one state would rebuild several times per change.
    disconnect(_providerConnection);
    if (AppState *state = appState())
        _providerConnection = connect(state, &AppState::changed, this, &AdditionalFeaturesModel::rebuild);
    rebuild();
}

void AdditionalFeaturesModel::rebuild()
{
    AppState *state = appState();
    // Without a state or an active package the forum counts as switched off.
    const bool packageShowsForum = state && state->package && state->package->showForum();
    std::vector<Feature> list = features(*partner(), packageShowsForum);
    // Compared before the move, while _features still holds the old rows. The signal waits until
    // the reset has ended, so listeners that read count get the new value: going from 5 to 6 rows
    // emits it, while 6 to 6 only resets.
    const bool countChanges = list.size() != _features.size();
    beginResetModel();
    _features = std::move(list);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QVariantMap AdditionalFeaturesModel::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Feature &feature = _features[std::size_t(row)];
    return { { QStringLiteral("key"), feature.key },
             { QStringLiteral("title"), feature.title },
             { QStringLiteral("description"), feature.description },
             { QStringLiteral("icon"), feature.icon },
             { QStringLiteral("accent"), feature.accent },
             { QStringLiteral("actionLabel"), feature.actionLabel } };
}

void AdditionalFeaturesModel::activate(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A copy, not a reference, because opening a page may lead to a rebuild that replaces
    // _features.
    const QString key = _features[std::size_t(row)].key;
    if (key == QLatin1String("flashcards")) {
        // The page is opened from the callback, with the exam content the chooser hands over.
        ExamContentChooser::show([](const ExamContent &examContent) { StudyDestinations::openFlashCards(examContent); },
                                 QStringLiteral("Flash Card Exercise"));
    } else if (key == QLatin1String("performance")) {
        ExamContentChooser::show(
            [](const ExamContent &examContent) { StudyDestinations::openCoursePerformance(examContent); },
            QStringLiteral("Performance Analysis"));
    } else if (key == QLatin1String("readiness")) {
        // activate() is an ordinary call from QML and cannot await, so the check runs on as a
        // spawned task.
        spawn(openReadinessChecker());
    } else if (key == QLatin1String("progress-report")) {
        Router::instance().push(QStringLiteral("/progress-report"));
    } else if (key == QLatin1String("games")) {
        Router::instance().push(QStringLiteral("/games"));
    } else if (key == QLatin1String("forum")) {
        // The Forum tab is the home shell's second tab whenever the forum is shown.
        if (ShellState::isInstalled())
            ShellState::instance().changePageByIndex(1);
        // The index counts from 0, so 1 is the second tab. The route receives it whether or not a
        // shell state was there to switch.
        Router::instance().replace(QStringLiteral("/home"), 1);
    }
}

QCoro::Task<void> AdditionalFeaturesModel::openReadinessChecker()
{
    // The estimate opens after a positive answer; on a negative one this method shows nothing
    // itself.
    const bool ready = co_await guarded(this, ReadinessScore::canShow(appState()));
    if (ready)
        StudyDestinations::showScorePredictionPage();
}
