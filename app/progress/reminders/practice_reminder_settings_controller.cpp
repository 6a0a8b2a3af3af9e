/*
 * Backs the reminders page with an editable copy of the stored schedule. The row model changes
 * that copy through ReminderSchedule and signals each edit, while the controller loads it, runs
 * the dialogs and writes it back. The version last loaded or saved is kept beside it, and
 * comparing the two tells whether leaving needs a question. Dialogs, loading and saving are
 * coroutines, and a load has to succeed before save() does anything.
 */
#include "practice_reminder_settings_controller.h"

#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "handle_practice_reminder.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"
#include "progress/progress_log.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

// The schedule as the learner sees it: each stored day's reminders by weekday and time of day.
QStringList scheduleIds(const ReminderMap &map)
{
    // An empty list left under a key adds no id and so is no change, but order counts: removing
    // the first of a day's two times and adding it back puts it last, which compares as an edit.
    QStringList ids;
    for (const auto &[key, reminders] : map) {
        for (const ReminderDto &reminder : reminders)
            ids << key + QLatin1Char(':') + reminder.id();
    }
    return ids;
}

}

int ReminderRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: Qt asks with a valid parent for the children of a row, and there are none.
    return parent.isValid() ? 0 : int(ReminderSchedule::rowKeys().size());
}

QStringList ReminderRowModel::times(const QString &key) const
{
    QStringList texts;
    for (const ReminderDto &reminder : reminders(key))
        texts << ReminderSchedule::timeText(reminder);
    return texts;
}

QVariant ReminderRowModel::data(const QModelIndex &index, int role) const
{
    const QStringList keys = ReminderSchedule::rowKeys();
    if (!index.isValid() || index.row() >= keys.size())
        return {};
    const QString key = keys[index.row()];
    const QString word = ReminderSchedule::dayWord(key);
    switch (role) {
    case KeyRole:
        return key;
    case LabelRole:
        return TextFormat::ucfirst(word);
    case WordRole:
        return word;
    case TimesRole:
        return times(key);
    case EmptyRole:
        return reminders(key).empty();
    case AddTooltipRole:
        return QStringLiteral("Add reminder for ") + word;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReminderRowModel::roleNames() const
{
    return { { KeyRole, "key" },     { LabelRole, "label" }, { WordRole, "word" },
             { TimesRole, "times" }, { EmptyRole, "empty" }, { AddTooltipRole, "addTooltip" } };
}

void ReminderRowModel::setMap(ReminderMap map)
{
    _map = std::move(map);
    refresh();
}

bool ReminderRowModel::add(const QString &key, const ReminderDto &reminder, const QDate &today)
{
    if (!ReminderSchedule::add(_map, key, reminder, today))
        return false;
    refresh();
    return true;
}

void ReminderRowModel::remove(const QString &key, int index)
{
    // The index counts the times as shown, which on the "0" row are the shared ones and not
    // Monday's full list. Being a copy, this list also keeps the chosen reminder alive while the
    // map's own entries are erased.
    const std::vector<ReminderDto> shown = reminders(key);
    if (index < 0 || index >= int(shown.size()))
        return;
    ReminderSchedule::remove(_map, key, shown[size_t(index)]);
    refresh();
}

void ReminderRowModel::refresh()
{
    // Every row may change with one edit: the all-days row follows the seven days.
    emit dataChanged(index(0), index(rowCount() - 1));
    emit edited();
}

PracticeReminderSettingsController::PracticeReminderSettingsController(QObject *parent)
    : PageController(parent)
    , _rows(new ReminderRowModel(this))
{
    // Loading goes through setMap() and so emits edited() too, which makes the summary follow the
    // first read as well as later edits.
    connect(_rows, &ReminderRowModel::edited, this, &PracticeReminderSettingsController::summaryChanged);
}

QString PracticeReminderSettingsController::summary() const
{
    // A time on the "0" row is stored once per day, so adding one to an empty schedule makes this
    // read 7.
    return QString::number(ReminderSchedule::count(_rows->map())) + QStringLiteral(" weekly reminder times configured");
}

QString PracticeReminderSettingsController::subtitle() const
{
    return QStringLiteral("Choose when ") + CustomParam::instance().appName()
        + QStringLiteral(" should remind you to practise");
}

QCoro::Task<> PracticeReminderSettingsController::loadPage()
{
    ReminderMap map = co_await guarded(this, PrefService::instance().reminders());
    // The copy has to be taken before the next line moves the map into the model.
    _stored = map;
    _rows->setMap(std::move(map));
    // Set last, so that a failed read leaves it false and both save() and the question on leaving
    // stay off.
    _read = true;
}

bool PracticeReminderSettingsController::addTime(const QString &key, const QString &isoDateTime)
{
    const QDateTime at = QDateTime::fromString(isoDateTime, Qt::ISODateWithMs);
    // The key "0" passes, its word being "all"; a key without a row is refused before it could
    // enter the map.
    if (!at.isValid() || ReminderSchedule::dayWord(key).isEmpty())
        return false;
    if (!_rows->add(key, ReminderDto::fromDateTime(at), Clock::instance().today())) {
        MessageService::instance().showPage(kDuplicate);
        return false;
    }
    return true;
}

void PracticeReminderSettingsController::addReminder(const QString &key)
{
    spawn(runAdd(key));
}

// The key is taken by value because the coroutine outlives the call that started it, and with it
// the caller's reference.
QCoro::Task<> PracticeReminderSettingsController::runAdd(QString key)
{
    const QDateTime start = ReminderSchedule::rowStart(key, Clock::instance().now());
    QVariantMap properties { { QStringLiteral("dateTime"), start.toString(Qt::ISODateWithMs) } };
    const QVariant chosen = co_await guarded(this, DialogService::instance().showForValue(kTimeDialogUrl, properties));
    if (chosen.typeId() != QMetaType::QString)
        co_return; // closed without "Submit"
    addTime(key, chosen.toString());
}

void PracticeReminderSettingsController::removeReminder(const QString &key, int index)
{
    _rows->remove(key, index);
}

void PracticeReminderSettingsController::save()
{
    // Before the first read the page's copy is empty, and saving it would overwrite the stored
    // schedule with nothing.
    if (_saving || !_read || loading())
        return;
    // Set before the coroutine starts, so that a second call is turned away while the first is
    // still writing.
    _saving = true;
    emit savingChanged();
    spawn(runSave());
}

QCoro::Task<> PracticeReminderSettingsController::runSave()
{
    // Works on a snapshot, so that _stored later receives exactly what was written even if a row
    // changes during the wait.
    ReminderMap map = _rows->map();
    try {
        co_await guarded(this, PrefService::instance().setReminders(map));
    } catch (const OwnerGone &) {
        // Caught ahead of the general handler, whose code uses members of a controller that no
        // longer exists in this case.
        throw;
    } catch (const std::exception &error) {
        // The edits stay on the page to be saved again.
        qCWarning(lcProgress) << "The reminder times could not be saved:" << error.what();
        _saving = false;
        emit savingChanged();
        MessageService::instance().showPage(kSaveFailed);
        co_return;
    }
    try {
        co_await guarded(this, HandlePracticeReminder().scheduleWeeklyReminder(true));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        // The times are already stored at this point, so a failure to plan them is only logged and
        // the save still ends as a success.
        qCWarning(lcProgress) << "The saved reminder times could not be planned:" << error.what();
    }
    _stored = std::move(map);
    _saving = false;
    emit savingChanged();
    MessageService::instance().showGlobal(kSaved);
    emit closeRequested();
}

bool PracticeReminderSettingsController::hasUnsavedEdits() const
{
    return _read && !loading() && scheduleIds(_rows->map()) != scheduleIds(_stored);
}

void PracticeReminderSettingsController::requestClose()
{
    // A back action while a dialog is open or opening answers that dialog.
    if (DialogService::instance().answerBack())
        return;
    if (!hasUnsavedEdits()) {
        emit closeRequested();
        return;
    }
    spawn(runClose());
}

QCoro::Task<> PracticeReminderSettingsController::runClose()
{
    Confirmation question {
        .title = kDiscardTitle,
        .message = QStringLiteral("The reminder times you changed have not been saved. Leaving now drops them."),
        .continueLabel = QStringLiteral("Discard"),
        .cancelLabel = QStringLiteral("Keep editing"),
        .isDestructive = true,
    };
    const std::optional<bool> answer = co_await guarded(this, DialogService::instance().confirm(std::move(question)));
    // A question closed without an answer counts as "Keep editing".
    if (answer.value_or(false))
        emit closeRequested();
}
