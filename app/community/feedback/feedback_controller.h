#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "community/common/choice_items.h"
#include "core/lists/row_list_model.h"
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The state of the feedback page ("/feedback-page"): the category, the comment and the request
// that posts them to "api/feedback/store" with the app-wide user's e-mail and phone. The comment
// is checked only when sending; sent() tells the page to close.
class FeedbackController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList categoryItems READ categoryItems CONSTANT)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY formChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY formChanged)
    // The comment field's message after a failed check; "" otherwise.
    Q_PROPERTY(QString commentError READ commentError NOTIFY formChanged)
    // While the feedback is being sent (the page loads nothing: the form is there at once).
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    static inline const QString requiredText = QStringLiteral("Please enter a comment");
    static inline const QString invalidFormText = QStringLiteral("Error: check that all fields are entered correctly");

    explicit FeedbackController(QObject *parent = nullptr);

    static QStringList categories();
    static QVariantList categoryItems() { return choiceItems(categories()); }
    QString category() const { return _category; }
    void setCategory(const QString &category);
    QString comment() const { return _comment; }
    void setComment(const QString &comment);
    QString commentError() const { return _commentError; }
    bool sending() const { return _sending; }

    // "Send Feedback".
    Q_INVOKABLE void send();

signals:
    void formChanged();
    void sendingChanged();
    void sent();

private:
    QCoro::Task<void> post(QString category, QString comment);

    QString _category = QStringLiteral("Feedback");
    QString _comment;
    QString _commentError;
    bool _sending = false;
};
