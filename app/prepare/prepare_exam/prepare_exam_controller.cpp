/*
 * Edits an options record owned elsewhere, so an accepted change is visible at once to whoever
 * holds that record. The setters compare first and signal only real changes, which keeps two-way
 * bindings from looping. The duration is one number of minutes; the drop-down values are derived
 * from it on each read, and choosing in either one builds a new total that goes through
 * setDuration.
 */
#include "prepare_exam_controller.h"

#include "model/page_args/my_duration.h"
#include "model/page_args/prepare_exam_options.h"

PrepareExamController::PrepareExamController(PrepareExamOptions &options, QObject *parent)
    : QObject(parent)
    , _options(options)
{
}

int PrepareExamController::duration() const
{
    return int(_options.duration);
}

void PrepareExamController::setDuration(int minutes)
{
    if (_options.duration == minutes)
        return;
    _options.duration = minutes;
    emit durationChanged();
}

int PrepareExamController::hoursShown() const
{
    const qint64 hours = MyDuration::mins(_options.duration).hours;
    // Totals beyond the list show 0 while the stored duration stays: 660 minutes split into 11
    // hours, which is not offered.
    return hours >= 0 && hours <= 10 ? int(hours) : 0;
}

int PrepareExamController::minutesShown() const
{
    const qint64 minutes = MyDuration::mins(_options.duration).minutes;
    // 47 minutes is no multiple of 5, so the drop-down shows 0 although durationLabel still says
    // 47.
    return minutes >= 0 && minutes <= 60 && minutes % 5 == 0 ? int(minutes) : 0;
}

QString PrepareExamController::durationLabel() const
{
    const MyDuration split = MyDuration::mins(_options.duration);
    return QString::number(split.hours) + (split.hours == 1 ? QStringLiteral(" hr ") : QStringLiteral(" hrs "))
        + QString::number(split.minutes) + (split.minutes == 1 ? QStringLiteral(" min") : QStringLiteral(" mins"));
}

QString PrepareExamController::mode() const
{
    return _options.mode;
}

void PrepareExamController::setMode(const QString &mode)
{
    if (_options.mode == mode)
        return;
    _options.mode = mode;
    emit modeChanged();
}

bool PrepareExamController::examMode() const
{
    return _options.mode == QLatin1String("exam");
}

QString PrepareExamController::minutesHint(bool alwaysTimed) const
{
    // Study mode accepts 0 minutes unless alwaysTimed is set.
    if ((alwaysTimed || examMode()) && duration() <= 0)
        return QStringLiteral("Choose at least 1 minute");
    return {};
}

bool PrepareExamController::shuffle() const
{
    return _options.shuffle;
}

void PrepareExamController::setShuffle(bool shuffle)
{
    if (_options.shuffle == shuffle)
        return;
    _options.shuffle = shuffle;
    emit shuffleChanged();
}

QString PrepareExamController::username() const
{
    return _options.username;
}

void PrepareExamController::setUsername(const QString &name)
{
    if (_options.username == name)
        return;
    _options.username = name;
    emit usernameChanged();
}

void PrepareExamController::chooseHours(int hours)
{
    // Uses the shown minutes, not the stored ones: from 47 minutes, choosing 2 hours gives 120,
    // not 167.
    setDuration(hours * 60 + minutesShown());
}

void PrepareExamController::chooseMinutes(int minutes)
{
    // The list reaches 60, so 60 minutes with 1 hour shown gives 120, and the hours then show 2.
    setDuration(hoursShown() * 60 + minutes);
}

QString PrepareExamController::twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QVariantList PrepareExamController::hourValues()
{
    QVariantList values;
    for (int hours = 0; hours <= 10; ++hours)
        values << hours;
    return values;
}

QVariantList PrepareExamController::minuteValues()
{
    QVariantList values;
    for (int minutes = 0; minutes <= 60; minutes += 5)
        values << minutes;
    return values;
}
