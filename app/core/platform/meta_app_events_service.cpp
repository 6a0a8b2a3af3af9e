/*
 * Forwards app launches and exam completions to an injected client when an injected check allows
 * it, and hands whatever the client throws to an injected logger. The default instance pairs a
 * check that answers false with the throwing client, so its calls end before that client is
 * reached. Only the launch leaves state behind, in _launchTracked.
 */
#include "meta_app_events_service.h"

#include "core/core_log.h"
#include "support/errors.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

QCoro::Task<> FacebookMetaAppEventsClient::activateApp()
{
    throw StateError(QStringLiteral("App events are not available on this platform."));
    // Never reached, but it makes the function a coroutine: the exception is kept in the task and
    // surfaces at co_await, not at the call.
    co_return;
}

QCoro::Task<> FacebookMetaAppEventsClient::logEvent(QString)
{
    throw StateError(QStringLiteral("App events are not available on this platform."));
    co_return;
}

MetaAppEventsService::MetaAppEventsService(std::unique_ptr<FacebookMetaAppEventsClient> client,
                                           SupportChecker isSupported, ErrorLogger logError)
    : _client(std::move(client))
    , _isSupported(std::move(isSupported))
    , _logError(std::move(logError))
{
}

MetaAppEventsService &MetaAppEventsService::processDefault()
{
    static MetaAppEventsService service(
        std::make_unique<FacebookMetaAppEventsClient>(), [] { return false; },
        [](const QString &message, const QString &error) {
            qCDebug(lcCore).noquote() << message + QStringLiteral(": ") + error;
        });
    return service;
}

QCoro::Task<> MetaAppEventsService::trackAppLaunch()
{
    if (_launchTracked || !_isSupported())
        co_return;
    try {
        co_await _client->activateApp();
        // Set only after the await succeeds, so a failed launch can be tried again by a later
        // call.
        _launchTracked = true;
    } catch (...) {
        _logError(QStringLiteral("Meta app launch tracking failed"), describeException(std::current_exception()));
    }
}

QCoro::Task<> MetaAppEventsService::trackExamCompleted()
{
    if (!_isSupported())
        co_return;
    try {
        co_await _client->logEvent(QStringLiteral("exam_completed"));
    } catch (...) {
        _logError(QStringLiteral("Meta exam completion tracking failed"), describeException(std::current_exception()));
    }
}
