#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The exam launch page's work: fetch the linked exam's configuration, check the learner, map it
// onto the installed content and replace the page with the preparation page: the page's load. Any
// failure is kept as errorText (networkFailure for a failed connection); retry() runs the whole
// launch again.
class ExamLaunchController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reference READ reference WRITE setReference NOTIFY referenceChanged)
    // The launch page; it is replaced only while it is on top.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    // Whether the last failure was a failed connection.
    Q_PROPERTY(bool networkFailure READ networkFailure NOTIFY networkFailureChanged)

public:
    static inline const QString noLearnerText =
        QStringLiteral("Create or select a student profile before opening this exam.");
    static inline const QString otherFailureText =
        QStringLiteral("The exam could not be prepared. Please check its configuration and try again.");

    explicit ExamLaunchController(QObject *parent = nullptr);

    QString reference() const { return _reference; }
    void setReference(const QString &reference);
    QQuickItem *page() const { return _page; }
    void setPage(QQuickItem *page);
    bool networkFailure() const { return _networkFailure; }

signals:
    void referenceChanged();
    void pageChanged();
    void networkFailureChanged();

protected:
    // The launch from the start, the server request included ("Try again" runs it again).
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &failure) const override;

private:
    void setNetworkFailure(bool networkFailure);

    QString _reference;
    QPointer<QQuickItem> _page;
    bool _networkFailure = false;
};
