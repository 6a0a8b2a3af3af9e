/*
 * Decides how the learner is asked for a rating and carries out the answer given in the prompt.
 * maybeShow() tries the platform's own review first and falls back to a QML dialog. The button
 * methods start coroutines that store the choice through PrefService and then close the dialog by
 * its id. The object can be destroyed while these wait, so they hold it through a QPointer and
 * test that before touching members again.
 */
#include "app_rating_prompt.h"

#include "dialog_service.h"
#include "core/platform/app_rating_service.h"
#include "core/util/message_service.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

// Stores the choice for the active learner whatever became of the prompt meanwhile.
QCoro::Task<void> saveRatingChoice(bool dontShowAgain)
{
    QCoro::Task<void> saving = PrefService::instance().setDisallowAppRatingPrompt(dontShowAgain);
    co_await std::move(saving);
}

} // namespace

AppRatingPromptDialog::AppRatingPromptDialog(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<bool> AppRatingPromptDialog::maybeShow()
{
    AppRatingService &service = AppRatingService::instance();
    QCoro::Task<bool> asking = service.isAvailable();
    const bool available = co_await std::move(asking);
    if (available) {
        // Spawned and not awaited, so true means that the review was requested, not that it has
        // finished.
        spawn(service.requestReqview());
        co_return true;
    }
    QCoro::Task<bool> reading = PrefService::instance().disallowAppRatingPrompt();
    const bool refused = co_await std::move(reading);
    QCoro::Task<bool> allowing = service.canShowRating();
    const bool allowed = co_await std::move(allowing);
    // The dialog checks come after the waits, as another dialog may have opened meanwhile; nothing
    // suspends between them and show().
    if (refused || !allowed || DialogService::instance().isDialogOpen() || !DialogService::instance().hasHost())
        co_return false;
    QCoro::Task<std::optional<bool>> shown = DialogService::instance().show(
        QStringLiteral("qrc:/BrightPath/Core/dialogs/AppRatingPromptView.qml"), {}, false);
    // The choice is stored by the button methods, so the result is not needed; the wait only holds
    // back the answer until the prompt closes.
    const std::optional<bool> result = co_await std::move(shown);
    Q_UNUSED(result);
    co_return true;
}

void AppRatingPromptDialog::setDontShowAgain(bool value)
{
    if (_dontShowAgain == value)
        return;
    _dontShowAgain = value;
    emit dontShowAgainChanged();
}

void AppRatingPromptDialog::setOpening(bool opening)
{
    if (_isOpening == opening)
        return;
    _isOpening = opening;
    emit isOpeningChanged();
}

void AppRatingPromptDialog::close()
{
    if (_dialogId >= 0)
        DialogService::instance().close(_dialogId);
}

void AppRatingPromptDialog::closeLater()
{
    if (_isOpening)
        return;
    close();
}

void AppRatingPromptDialog::dismissForGood()
{
    if (_isOpening)
        return;
    spawn(dismissForGoodTask());
}

void AppRatingPromptDialog::rateNow()
{
    if (_isOpening)
        return;
    spawn(rateNowTask());
}

QCoro::Task<void> AppRatingPromptDialog::dismissForGoodTask()
{
    setDontShowAgain(true);
    QPointer<AppRatingPromptDialog> self(this);
    QCoro::Task<void> saving = saveRatingChoice(true);
    co_await std::move(saving);
    if (self)
        self->close();
}

QCoro::Task<void> AppRatingPromptDialog::rateNowTask()
{
    // Set before the first suspension, so a further press of any button finds the flag and
    // returns.
    setOpening(true);
    // Copied so that the choice can still be stored if the object goes away during the wait.
    const bool dontShowAgain = _dontShowAgain;
    QPointer<AppRatingPromptDialog> self(this);
    QCoro::Task<bool> asking = AppRatingService::instance().canShowRating();
    const bool opened = co_await std::move(asking);
    if (opened) {
        // The box may have been ticked while the store was opening.
        QCoro::Task<void> saving = saveRatingChoice(self ? self->_dontShowAgain : dontShowAgain);
        co_await std::move(saving);
    }
    if (!self)
        co_return;
    self->setOpening(false);
    // A prompt without an id (-1) counts as shown; one closed meanwhile gets neither the close nor
    // the message.
    const bool stillShown = self->_dialogId < 0 || DialogService::instance().isOpen(self->_dialogId);
    if (!stillShown)
        co_return;
    self->close();
    if (!opened)
        MessageService::instance().showGlobal(unableText);
}
