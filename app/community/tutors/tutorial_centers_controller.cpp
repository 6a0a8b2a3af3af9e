/*
 * Runs the centre finder: it offers the states and LGAs of the asset, keeps the learner's choice
 * and shows the centres found. The choice moves from state to LGA, and only both together let
 * find() start a load. Each load passes the current choice to ListCenters and replaces the rows
 * with the outcome.
 */
#include "tutorial_centers_controller.h"

#include "list_centers.h"
#include "core/lists/row_list_model.h"
#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/qml_network_access.h"
#include "model/json/json_fields.h"
#include "model/learner/center.h"
#include "support/asset_folder.h"
#include "support/async.h"
#include "support/errors.h"

#include <QFile>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

QString textOr(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

}

TutorialCentersController::TutorialCentersController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "name", "logoUrl", "phone", "email", "address", "website" }, this))
{
}

void TutorialCentersController::componentComplete()
{
    // The choices are read before the base class completes the page. An unreadable asset does not
    // stop that step; it leaves the lists empty.
    readStates();
    PageController::componentComplete();
}

void TutorialCentersController::readStates()
{
    QFile file(AssetFolder::filePath(statesAsset));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCommunity).noquote() << "states: cannot read" << file.fileName();
        return;
    }
    try {
        const Json states = parseJson(file.readAll());
        jsonfields::requireObject(states, QStringLiteral("states"));
        QStringList names;
        // Runs parallel to the names: the LGAs at a position belong to the state at the same
        // position. {"Lagos": ["Epe", "Ikeja"]} gives the name "Lagos" at 0 and its two LGAs at 0
        // here.
        QList<QStringList> lgas;
        for (auto it = states.begin(); it != states.end(); ++it) {
            const QString state = QString::fromStdString(it.key());
            QStringList areas;
            jsonfields::requireList(it.value(), state);
            for (const Json &area : it.value())
                areas.append(jsonfields::toText(area, state));
            names.append(state);
            lgas.append(areas);
        }
        // Stored only after the whole asset was read, so a bad entry halfway leaves the members
        // unchanged and the two lists in step.
        _states = names;
        _stateLgas = lgas;
        emit filtersChanged();
    } catch (const AppError &error) {
        qCWarning(lcCommunity).noquote() << "states: unreadable asset:" << error.message();
    }
}

void TutorialCentersController::chooseState(const QString &state)
{
    const qsizetype index = _states.indexOf(state);
    if (index < 0)
        return;
    _state = state;
    _lgas = _stateLgas.at(index);
    // The earlier LGA belongs to the former choice. Until a new one is chosen canSearch() is false
    // and find() does nothing.
    _lga.reset();
    emit filtersChanged();
}

void TutorialCentersController::chooseLga(const QString &lga)
{
    // Only an LGA of the chosen state is taken; before a state is chosen the list is empty and
    // every name is refused.
    if (!_lgas.contains(lga))
        return;
    _lga = lga;
    emit filtersChanged();
}

void TutorialCentersController::find()
{
    if (!canSearch())
        return;
    reload();
}

int TutorialCentersController::columnsFor(double width, double textScale)
{
    // Both limits count as inside: 760 at 1.4 gives two columns, while 900 at 1.5 gives one.
    return width >= 760 && textScale <= 1.4 ? 2 : 1;
}

QCoro::Task<> TutorialCentersController::loadPage()
{
    // The newest search wins: an earlier one that ends later is dropped.
    const int generation = currentLoad();
    // The filters are passed by value, so a choice changed during the search does not alter the
    // request under way.
    QCoro::Task<std::optional<std::vector<Center>>> request = ListCenters::run(_lga, _state, this);
    const std::optional<std::vector<Center>> centers = co_await std::move(request);
    if (generation != currentLoad())
        co_return;
    // Comes before the throw on purpose of order: a failed search first empties the list, so the
    // error does not stand beside centres of an earlier search.
    show(centers.value_or(std::vector<Center>()));
    if (!centers)
        throw AppError(kSearchFailed);
}

void TutorialCentersController::show(const std::vector<Center> &centers)
{
    QList<QVariantMap> rows;
    for (const Center &center : centers) {
        const QString logo = textOr(center.logo_file_path);
        // A logo is allowed for the picture loader before its row reaches the model. An address
        // that may not be fetched is shown as no logo, and the centre itself stays listed.
        const bool fetchable = !logo.isEmpty() && NetworkRequest::isAllowedAddress(QUrl(logo));
        if (fetchable)
            QmlNetworkAccessFactory::allowPicture(QUrl(logo));
        rows.append({ { QStringLiteral("name"),
                        center.name && !center.name->isEmpty() ? *center.name : QStringLiteral("Unknown Center") },
                      { QStringLiteral("logoUrl"), fetchable ? logo : QString() },
                      { QStringLiteral("phone"), textOr(center.phone) },
                      { QStringLiteral("email"), textOr(center.email) },
                      { QStringLiteral("address"), textOr(center.address) },
                      { QStringLiteral("website"), textOr(center.website) } });
    }
    _model->setRows(std::move(rows));
}
