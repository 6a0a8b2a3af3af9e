#pragma once

#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

class Thread;

// The state of one thread's page ("/forum-show-threads"): the thread's header with its favourite
// button, the first page of its replies, the reply form and the like and dislike counters. Every
// write follows the base-profile rule. The page makes it and hands it the route's thread; the
// replies load once the page is complete. Requests under way when the page goes are dropped.
class ShowThreadController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a std::shared_ptr<Thread>.
    Q_PROPERTY(QVariant thread READ threadArgument WRITE setThread NOTIFY threadChanged)
    Q_PROPERTY(QString title READ title NOTIFY threadChanged)
    Q_PROPERTY(QString content READ content NOTIFY threadChanged)
    Q_PROPERTY(QString author READ author NOTIFY threadChanged)
    // The title and the author as rich text (escaped), for the header's styled line.
    Q_PROPERTY(QString titleHtml READ titleHtml NOTIFY threadChanged)
    Q_PROPERTY(QString authorHtml READ authorHtml NOTIFY threadChanged)
    Q_PROPERTY(int postsCount READ postsCount NOTIFY threadChanged)
    Q_PROPERTY(int favouritesCount READ favouritesCount NOTIFY threadChanged)
    Q_PROPERTY(bool favouriteSending READ favouriteSending NOTIFY busyChanged)
    Q_PROPERTY(bool replying READ replying NOTIFY busyChanged)
    Q_PROPERTY(bool hasReplies READ hasReplies NOTIFY stateChanged)
    // Rows: postId, author ("Anonymous" without one), createdAt, content, likes, dislikes.
    Q_PROPERTY(RowListModel *replies READ replies CONSTANT)

public:
    static inline const QString blankReplyText = QStringLiteral("Write a reply before submitting");
    static inline const QString anonymous = QStringLiteral("Anonymous");

    explicit ShowThreadController(QObject *parent = nullptr);
    ~ShowThreadController() override;

    QVariant threadArgument() const;
    void setThread(const QVariant &thread);
    QString title() const;
    QString content() const;
    QString author() const;
    QString titleHtml() const { return title().toHtmlEscaped(); }
    QString authorHtml() const { return author().toHtmlEscaped(); }
    int postsCount() const;
    int favouritesCount() const;
    bool favouriteSending() const { return _favouriteSending; }
    bool replying() const { return _replying; }
    bool hasReplies() const { return _hasPage; }
    RowListModel *replies() const { return _model; }

    Q_INVOKABLE void favourite();
    // Sends the reply; true when it went out (repliedWith follows on success).
    Q_INVOKABLE bool reply(const QString &text);
    Q_INVOKABLE void like(int row);
    Q_INVOKABLE void dislike(int row);

signals:
    void threadChanged();
    void busyChanged();
    void stateChanged();
    // The reply was posted: the form clears its box.
    void replied();

protected:
    // The first page of replies.
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _thread != nullptr; }

private:
    QCoro::Task<void> sendFavourite();
    QCoro::Task<void> sendReply(QString content);
    QCoro::Task<void> sendLike(qint64 postId, bool isLike);

    std::shared_ptr<Thread> _thread;
    bool _favouriteSending = false;
    bool _replying = false;
    bool _hasPage = false;
    RowListModel *_model;
};
