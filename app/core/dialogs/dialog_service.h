#pragma once

#include "support/qml_singleton.h"

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QSet>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

template <typename T>
class QPromise;

// A question put to the learner in the confirmation dialog: its texts, and whether going on
// destroys something (the continue button then shows it).
struct Confirmation
{
    QString title;
    QString message;
    QString continueLabel = QStringLiteral("Continue");
    QString cancelLabel = QStringLiteral("Cancel");
    bool isDestructive = false;

    // The dialog's properties.
    QVariantMap properties() const;
};

// Opens dialogs above the current page and tells their outcome. The dialogs are QML files whose
// root is a Popup with a `dialogId` property; the dialog host of the application root
// (DialogHost.qml) makes and shows them. A dialog ends through close(): true or false when one of
// its buttons closed it, none when it was dismissed (a press outside it, the Escape key, a close
// from its own code). close() removes the dialog first and only then lets the opener go on, so an
// action run after a button press (the continue action of a message dialog) finds the dialog gone
// and a dialog it opens sits over the page.
class DialogService : public QObject, public QmlSingleton<DialogService>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dialogOpen READ isDialogOpen NOTIFY openDialogsChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY openDialogsChanged)
    Q_PROPERTY(bool hasHost READ hasHost NOTIFY hostChanged)

public:
    // Opens the dialog of the QML file (e.g. "qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml")
    // with these properties and gives its result once it has closed. A dialog that is not
    // dismissible closes only through its own buttons. Without a dialog host nothing opens and
    // the result is none at once.
    QCoro::Task<std::optional<bool>> show(QString url, QVariantMap properties = {}, bool dismissible = true);
    // The same, giving the value the dialog closed with as it is (a dialog that hands back data,
    // such as the chosen subjects, closes with it); invalid when dismissed.
    QCoro::Task<QVariant> showForValue(QString url, QVariantMap properties = {}, bool dismissible = true);

    // Asks the question in the confirmation dialog; gives its answer as show() does.
    static inline const QString confirmDialogUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml");
    QCoro::Task<std::optional<bool>> confirm(Confirmation question);

    // The same from QML, without waiting: gives the dialog's id (-1 without a host).
    Q_INVOKABLE int open(const QString &url, const QJSValue &properties = QJSValue(), bool dismissible = true);
    // The same from C++, without waiting.
    int openFor(const QString &url, const QVariantMap &properties = {}, bool dismissible = true);
    // Closes the dialog with the result (true, false, or anything else for none). A dialog that
    // is no longer open is left alone.
    Q_INVOKABLE void close(int id, const QVariant &result = QVariant());
    // Closes the dialog opened last.
    Q_INVOKABLE void closeTop(const QVariant &result = QVariant());
    Q_INVOKABLE bool isOpen(int id) const { return _open.contains(id); }

    bool isDialogOpen() const { return !_open.isEmpty(); }
    int openCount() const { return int(_open.size()); }
    // The id of the dialog opened last, -1 when none is open.
    Q_INVOKABLE int topId() const { return _open.isEmpty() ? -1 : _open.last(); }
    // A back action (Escape, the Back key, a back button) that reached the page while a dialog is
    // open, or opening and not holding the keys yet, belongs to that dialog: the one on top is
    // dismissed as Escape on it would, unless it closes only through its buttons. True when a
    // dialog was open: the page does nothing more with the back action then (no second dialog).
    Q_INVOKABLE bool answerBack();

    // The dialog host registers itself while it lives.
    Q_INVOKABLE void attachHost(QObject *host);
    Q_INVOKABLE void detachHost(QObject *host);
    bool hasHost() const { return !_hosts.isEmpty(); }

    // The result a dialog closed with, as its opener reads it.
    static std::optional<bool> resultOf(const QVariant &result);

signals:
    // For the host: make and show the dialog (properties: a JS object or a map).
    void openRequested(int id, const QString &url, const QVariant &properties, bool dismissible);
    // For the host: take the dialog away now.
    void closeRequested(int id);
    // After the dialog has gone.
    void closed(int id, const QVariant &result);
    void openDialogsChanged();
    void hostChanged();

private:
    friend QmlSingleton<DialogService>;
    explicit DialogService(QObject *parent = nullptr);
    int start(const QString &url, const QVariant &properties, bool dismissible);

    int _nextId = 1;
    QList<int> _open;
    // The open ones that close only through their own buttons.
    QSet<int> _buttonsOnly;
    QList<QObject *> _hosts;
    QHash<int, std::shared_ptr<QPromise<QVariant>>> _waiting;
};
