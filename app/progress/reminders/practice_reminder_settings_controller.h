#pragma once

#include "reminder_schedule.h"
#include "core/state/page_controller.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The rows of the reminders page, "0" (all days) and "1" to "7", over the page's copy of the
// schedule: the row's label, its word, its times ("HH:mm") and the add button's tooltip.
class ReminderRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PracticeReminderSettingsController")
public:
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, WordRole, TimesRole, EmptyRole, AddTooltipRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ReminderMap &map() const { return _map; }
    void setMap(ReminderMap map);
    // The row's reminders as shown.
    std::vector<ReminderDto> reminders(const QString &key) const { return ReminderSchedule::rowReminders(_map, key); }
    bool add(const QString &key, const ReminderDto &reminder, const QDate &today);
    void remove(const QString &key, int index);

    Q_INVOKABLE QStringList times(const QString &key) const;

signals:
    void edited();

private:
    void refresh();
    ReminderMap _map;
};

// The reminders page: loads the learner's schedule, edits the page's copy through the row model,
// and saves it (then plans the reminders again and closes the page). Leaving with unsaved edits
// asks first. The schedule is read when the page is complete; nothing is saved before it was.
class PracticeReminderSettingsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(ReminderRowModel *rows READ rows CONSTANT)

public:
    explicit PracticeReminderSettingsController(QObject *parent = nullptr);

    static inline const QString kTimeDialogUrl =
        QStringLiteral("qrc:/BrightPath/Progress/reminders/SelectTimeDialog.qml");
    static inline const QString kDuplicate = QStringLiteral("This time has already been set");
    static inline const QString kSaved = QStringLiteral("Reminder settings updated");
    static inline const QString kSaveFailed =
        QStringLiteral("Your reminder times could not be saved. Please try again.");
    static inline const QString kDiscardTitle = QStringLiteral("Discard your reminder changes?");

    bool saving() const { return _saving; }
    QString summary() const;
    QString subtitle() const;
    ReminderRowModel *rows() const { return _rows; }

    // Opens the time dialog for the row and adds the chosen time.
    Q_INVOKABLE void addReminder(const QString &key);
    // Adds the time of day of a local date-time (ISO text) to the row, as the dialog does.
    Q_INVOKABLE bool addTime(const QString &key, const QString &isoDateTime);
    Q_INVOKABLE void removeReminder(const QString &key, int index);
    Q_INVOKABLE void save();
    // Closes the page: at once when the schedule on the page is the stored one, else after the
    // learner agreed to drop the edits.
    Q_INVOKABLE void requestClose();
    // Whether the schedule on the page differs from the stored one.
    bool hasUnsavedEdits() const;

signals:
    void savingChanged();
    void summaryChanged();
    // The schedule was saved: the page closes.
    void closeRequested();

protected:
    QCoro::Task<void> loadPage() override;

private:
    QCoro::Task<void> runAdd(QString key);
    QCoro::Task<void> runSave();
    QCoro::Task<void> runClose();

    bool _read = false;
    bool _saving = false;
    ReminderRowModel *_rows;
    // The schedule as last loaded or saved.
    ReminderMap _stored;
};
