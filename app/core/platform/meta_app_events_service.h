#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

// The thin client of the app-events reporter. This desktop platform has none: both calls fail.
class FacebookMetaAppEventsClient
{
public:
    virtual ~FacebookMetaAppEventsClient() = default;
    virtual QCoro::Task<void> activateApp();
    virtual QCoro::Task<void> logEvent(QString name);
};

// Reports the app launch (once per process) and completed exams to the app-events reporter where
// the platform supports it; on this desktop platform nothing is sent. Never fails to a caller:
// failures go to the error logger (the debug console).
class MetaAppEventsService : public Replaceable<MetaAppEventsService>
{
public:
    using SupportChecker = std::function<bool()>;
    using ErrorLogger = std::function<void(const QString &message, const QString &error)>;

    MetaAppEventsService(std::unique_ptr<FacebookMetaAppEventsClient> client, SupportChecker isSupported,
                         ErrorLogger logError);

    QCoro::Task<void> trackAppLaunch();
    QCoro::Task<void> trackExamCompleted();
    bool launchTracked() const { return _launchTracked; }

private:
    friend Replaceable<MetaAppEventsService>;
    static MetaAppEventsService &processDefault();

    std::unique_ptr<FacebookMetaAppEventsClient> _client;
    SupportChecker _isSupported;
    ErrorLogger _logError;
    bool _launchTracked = false;
};
