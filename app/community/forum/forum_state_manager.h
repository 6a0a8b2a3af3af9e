#pragma once

#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class Thread;

// The forum's thread list: the first page of "forum/api/threads", loaded when the manager is made
// and again on reload() and retry(). One manager is shared by every forum view that lives at the same time
// (the Forum tab, the forum page); it goes with the last of them (ForumStateLease). A failed load
// keeps the list it held, hidden behind the error until a reload succeeds.
class ForumStateManager : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through a ForumStateLease")
    // Rows: threadId, title, content, author ("" without one), postsCount, favouritesCount, replies
    // ("1 reply", "3 replies").
    Q_PROPERTY(RowListModel *threads READ threads CONSTANT)

public:
    static inline const QString failureText =
        QStringLiteral("Discussions could not be retrieved. Check your connection and try again.");

    ~ForumStateManager() override;

    // The manager of the living forum views, made (and loading) when none lives.
    static std::shared_ptr<ForumStateManager> acquire();
    // The manager while a forum view lives, else nullptr.
    static ForumStateManager *current();

    RowListModel *threads() const { return _model; }
    const std::vector<Thread> &threadList() const { return _threads; }

    // The thread at row, as the thread page's route argument (a std::shared_ptr<Thread>).
    Q_INVOKABLE QVariant threadAt(int row) const;

    // A thread was posted: the list is loaded again.
    void threadPosted();
    // A reply was posted to a thread: its reply count goes up by one.
    void replyPosted(qint64 threadId);

    // "1 reply", "0 replies", "2 replies".
    static QString repliesText(qint64 count);

protected:
    QCoro::Task<void> loadPage() override;

private:
    ForumStateManager();
    void show(std::vector<Thread> threads);

    RowListModel *_model;
    std::vector<Thread> _threads;
};

// Holds the shared ForumStateManager for one forum view while it lives:
//     ForumStateLease { id: lease }   ...   lease.manager.loading
class ForumStateLease : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ForumStateManager *manager READ manager CONSTANT)

public:
    explicit ForumStateLease(QObject *parent = nullptr);
    ForumStateManager *manager() const { return _manager.get(); }

private:
    std::shared_ptr<ForumStateManager> _manager;
};
