#pragma once

#include "community/common/record_list_model.h"

#include <QObject>
#include <QQmlParserStatus>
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
// chosen state and LGA, replacing the earlier outcome. A failed search shows as failed, not as
// an empty one.
class TutorialCentersController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList states READ states NOTIFY filtersChanged)
    Q_PROPERTY(QStringList lgas READ lgas NOTIFY filtersChanged)
    // The two lists as drop-down entries ([{value, label}]).
    Q_PROPERTY(QVariantList stateItems READ stateItems NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList lgaItems READ lgaItems NOTIFY filtersChanged)
    Q_PROPERTY(QString state READ state NOTIFY filtersChanged)
    Q_PROPERTY(QString lga READ lga NOTIFY filtersChanged)
    Q_PROPERTY(bool canSearch READ canSearch NOTIFY filtersChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY searchChanged)
    // Rows: name ("Unknown Center" without one), logoUrl (only an address the program may fetch,
    // else ""), phone, email, address, website ("" when absent).
    Q_PROPERTY(RecordListModel *centers READ centers CONSTANT)

public:
    static inline const QString statesAsset = QStringLiteral("assets/json/states_lga.json");

    explicit TutorialCentersController(QObject *parent = nullptr);

    QStringList states() const { return _states; }
    QStringList lgas() const { return _lgas; }
    QVariantList stateItems() const { return choiceItems(_states); }
    QVariantList lgaItems() const { return choiceItems(_lgas); }
    QString state() const { return _state.value_or(QString()); }
    QString lga() const { return _lga.value_or(QString()); }
    bool canSearch() const { return _state && _lga; }
    bool searching() const { return _searching; }
    bool failed() const { return _failed; }
    RecordListModel *centers() const { return _model; }

    // Choosing a state lists its LGAs and clears the chosen LGA.
    Q_INVOKABLE void chooseState(const QString &state);
    Q_INVOKABLE void chooseLga(const QString &lga);
    // "Find centres": only with a state and an LGA chosen.
    Q_INVOKABLE void find();
    // "Try again": the search with the current filters.
    Q_INVOKABLE void retry();

    // Two columns of cards from 760 logical pixels of width at a text scale of at most 1.4.
    static int columnsFor(double width, double textScale);

    QCoro::Task<void> search(std::optional<QString> lga, std::optional<QString> state);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void filtersChanged();
    void searchChanged();

private:
    void readStates();
    void show(const std::vector<Center> &centers);

    QStringList _states;
    QList<QStringList> _stateLgas;
    QStringList _lgas;
    std::optional<QString> _state;
    std::optional<QString> _lga;
    bool _searching = false;
    bool _failed = false;
    int _generation = 0;
    RecordListModel *_model;
};
