#pragma once

#include "community/common/choice_items.h"
#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class Center;

// The state of the tutorial-centre finder: the states and LGAs of the built-in asset
// "assets/json/states_lga.json", the chosen state and LGA, and the last centre search. Once the
// page is complete it reads the asset and searches without a filter; "Find centres" searches the
// chosen state and LGA, replacing the earlier outcome. A search runs as the page's load (loading);
// a failed one shows in errorText, not as an empty one. "state" here is the learner's state of
// residence, a search filter.
class TutorialCentersController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList states READ states NOTIFY filtersChanged)
    Q_PROPERTY(QStringList lgas READ lgas NOTIFY filtersChanged)
    // The two lists as drop-down entries ([{value, label}]).
    Q_PROPERTY(QVariantList stateItems READ stateItems NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList lgaItems READ lgaItems NOTIFY filtersChanged)
    Q_PROPERTY(QString state READ state NOTIFY filtersChanged)
    Q_PROPERTY(QString lga READ lga NOTIFY filtersChanged)
    Q_PROPERTY(bool canSearch READ canSearch NOTIFY filtersChanged)
    // Rows: name ("Unknown Center" without one), logoUrl (only an address the program may fetch,
    // else ""), phone, email, address, website ("" when absent).
    Q_PROPERTY(RowListModel *centers READ centers CONSTANT)

public:
    static inline const QString statesAsset = QStringLiteral("assets/json/states_lga.json");
    static inline const QString kSearchFailed = QStringLiteral("Check your connection and try again.");

    explicit TutorialCentersController(QObject *parent = nullptr);

    QStringList states() const { return _states; }
    QStringList lgas() const { return _lgas; }
    QVariantList stateItems() const { return choiceItems(_states); }
    QVariantList lgaItems() const { return choiceItems(_lgas); }
    QString state() const { return _state.value_or(QString()); }
    QString lga() const { return _lga.value_or(QString()); }
    bool canSearch() const { return _state && _lga; }
    RowListModel *centers() const { return _model; }

    // Choosing a state lists its LGAs and clears the chosen LGA.
    Q_INVOKABLE void chooseState(const QString &state);
    Q_INVOKABLE void chooseLga(const QString &lga);
    // "Find centres": only with a state and an LGA chosen.
    // retry() ("Try again") searches with the current filters.
    Q_INVOKABLE void find();

    // Two columns of cards from 760 logical pixels of width at a text scale of at most 1.4.
    static int columnsFor(double width, double textScale);

    // Reads the asset, then searches without a filter.
    void componentComplete() override;

signals:
    void filtersChanged();

protected:
    // The search with the current filters; throws when it failed.
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kSearchFailed; }

private:
    void readStates();
    void show(const std::vector<Center> &centers);

    QStringList _states;
    QList<QStringList> _stateLgas;
    QStringList _lgas;
    std::optional<QString> _state;
    std::optional<QString> _lga;
    RowListModel *_model;
};
