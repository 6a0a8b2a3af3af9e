#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct PrepareExamOptions;

// The exam options of a preparation page, over the options record that its dto holds (edited in
// place, read once when the exam is built): duration in whole minutes, mode ("exam" or "study"),
// shuffle and the candidate name.
class PrepareExamController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the preparation page's controller")
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    // What the two drop-downs show: the hours when they are 0 to 10, else 0; the minutes when
    // they are one of 0, 5, ..., 60, else 0.
    Q_PROPERTY(int hoursShown READ hoursShown NOTIFY durationChanged)
    Q_PROPERTY(int minutesShown READ minutesShown NOTIFY durationChanged)
    // "2 hrs 0 mins", "1 hr 1 min".
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY durationChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool examMode READ examMode NOTIFY modeChanged)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QVariantList hourValues READ hourValues CONSTANT)
    Q_PROPERTY(QVariantList minuteValues READ minuteValues CONSTANT)

public:
    // options must outlive the controller.
    explicit PrepareExamController(PrepareExamOptions &options, QObject *parent = nullptr);

    int duration() const;
    void setDuration(int minutes);
    int hoursShown() const;
    int minutesShown() const;
    QString durationLabel() const;
    QString mode() const;
    void setMode(const QString &mode);
    bool examMode() const;
    // Why an exam with these options cannot start: "Choose at least 1 minute" when it is timed
    // (in exam mode, or always when alwaysTimed) and has no minutes; else "".
    QString minutesHint(bool alwaysTimed = false) const;
    bool shuffle() const;
    void setShuffle(bool shuffle);
    QString username() const;
    void setUsername(const QString &name);

    // The duration from the hours drop-down and the minutes it shows (and the other way round).
    Q_INVOKABLE void chooseHours(int hours);
    Q_INVOKABLE void chooseMinutes(int minutes);
    // Values shown with two digits ("05").
    Q_INVOKABLE static QString twoDigits(int value);

    static QVariantList hourValues();
    static QVariantList minuteValues();

signals:
    void durationChanged();
    void modeChanged();
    void shuffleChanged();
    void usernameChanged();

private:
    PrepareExamOptions &_options;
};
