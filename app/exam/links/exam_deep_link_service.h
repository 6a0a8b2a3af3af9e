#pragma once

#include "exam_deep_link.h"
#include "support/replaceable.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class Router;
class Timer;

// Receives the links opened for the program (the host's link stream) and shows the exam launch
// page for each exam link at a safe moment: once the root navigator is attached and a named page
// other than the splash page, the learner-profile form and a step inside a flow is on top, and no
// exam is being answered. Only the newest waiting link is kept; a reference delivered less than 10 seconds ago
// is dropped. One process-wide instance; tests make their own.
class ExamDeepLinkService : public QObject, public Replaceable<ExamDeepLinkService>
{
    Q_OBJECT
public:
    static inline const QString routeName = QStringLiteral("/exam-deep-link");
    static constexpr int tickMilliseconds = 400;
    static constexpr qint64 repeatWindowMilliseconds = 10000;

    explicit ExamDeepLinkService(QObject *parent = nullptr);

    // Subscribes once to the incoming-link stream; a second call does nothing.
    void initialize();
    // The root navigator: from now on links can be delivered; the delivery timer runs.
    void attachNavigator(Router *router);

    // One incoming link.
    void receive(const QUrl &link);

    std::optional<QString> pendingReference() const;

private:
    friend Replaceable<ExamDeepLinkService>;
    static ExamDeepLinkService &processDefault();

    void schedulePendingDelivery();
    void tick();
    bool mustWait() const;

    bool _subscribed = false;
    QPointer<Router> _router;
    std::optional<ExamDeepLink> _pending;
    QHash<QString, QDateTime> _deliveredAt;
    Timer *_timer = nullptr;
};
