#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The exam launch page's work: fetch the linked exam's configuration, check the learner, map it
// onto the installed content and replace the page with the preparation page. Any failure is kept
// as errorText (networkFailure for a failed connection); retry() runs the whole launch again.
class ExamLaunchController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString reference READ reference WRITE setReference NOTIFY referenceChanged)
    // The launch page; it is replaced only while it is on top.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool networkFailure READ networkFailure NOTIFY stateChanged)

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
    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
    bool networkFailure() const { return _networkFailure; }

    // "Try again": the launch from the start, the server request included.
    Q_INVOKABLE void retry();
    QCoro::Task<void> launch();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void referenceChanged();
    void pageChanged();
    void stateChanged();

private:
    void fail(const QString &message, bool networkFailure);

    QString _reference;
    QPointer<QQuickItem> _page;
    bool _loading = true;
    QString _errorText;
    bool _networkFailure = false;
    int _run = 0;
};
