#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The state of the new-thread page ("/forum-create-thread"): its two texts and the request that
// posts them. posted() tells the page to close; the living forum list then loads again.
class CreateThreadController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY textsChanged)
    // While the thread is being posted (the page loads nothing: the form is there at once).
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    static inline const QString blankText = QStringLiteral("Title and content cannot be empty");

    explicit CreateThreadController(QObject *parent = nullptr);

    QString title() const { return _title; }
    void setTitle(const QString &title);
    QString content() const { return _content; }
    void setContent(const QString &content);
    bool sending() const { return _sending; }

    // "Post discussion": the base-profile rule, then both texts must hold more than blanks.
    Q_INVOKABLE void post();

signals:
    void textsChanged();
    void sendingChanged();
    void posted();

private:
    QCoro::Task<void> send(QString title, QString content, qint64 examContentId);

    QString _title;
    QString _content;
    bool _sending = false;
};
