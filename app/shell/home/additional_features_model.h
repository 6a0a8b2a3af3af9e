#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

// Q_PROPERTY pointers need their types complete.
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"

// The learning toolkit of the home dashboard ("MORE WAYS TO GROW"): flash cards, the performance
// analysis, the readiness estimate, the progress report, the games and, where the edition and the
// package have it, the forum. One row per entry, in that order; rebuilt when the active package
// changes.
class AdditionalFeaturesModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // The edition; the edition of this build when none is set.
    Q_PROPERTY(PartnerParams *partner READ partner WRITE setPartner NOTIFY partnerChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, DescriptionRole, IconRole, AccentRole, ActionLabelRole };

    struct Feature
    {
        QString key;
        QString title;
        QString description;
        QString icon;
        QColor accent;
        QString actionLabel;
    };

    explicit AdditionalFeaturesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppState *appState() const;
    void setAppState(AppState *appState);
    PartnerParams *partner() const;
    void setPartner(PartnerParams *partner);

    // The entries for an edition and the active package's forum switch.
    static std::vector<Feature> features(const PartnerParams &edition, bool packageShowsForum);

    // The entry at row as {key, title, description, icon, accent, actionLabel}.
    Q_INVOKABLE QVariantMap get(int row) const;
    // Runs the tap of the entry at row.
    Q_INVOKABLE void activate(int row);
    // The readiness checker: the subject check, then the readiness estimate.
    QCoro::Task<void> openReadinessChecker();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appStateChanged();
    void partnerChanged();
    void countChanged();

private:
    void rebuild();

    QPointer<AppState> _appState;
    QPointer<PartnerParams> _partner;
    std::vector<Feature> _features;
    QMetaObject::Connection _providerConnection;
};
