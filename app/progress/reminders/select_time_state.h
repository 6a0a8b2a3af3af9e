#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The state of the time dialog: a period ("AM" or "PM") and one of the 24 half-hour slots of the
// 12-hour clock ("12:00", "12:30", "01:00", ... "11:30"). It starts from a local date-time (ISO
// text) and gives that date-time at the chosen hour and minute, seconds unchanged.
class SelectTimeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dateTime READ dateTimeText WRITE setDateTime NOTIFY dateTimeChanged)
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(QString slot READ slot WRITE setSlot NOTIFY changed)
    Q_PROPERTY(int slotIndex READ slotIndex NOTIFY changed)
    // The drop-down entries: each slot, a blank and the current period.
    Q_PROPERTY(QStringList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString resultDateTime READ resultText NOTIFY changed)

public:
    explicit SelectTimeState(QObject *parent = nullptr);

    static const QStringList &slotTexts();

    QString dateTimeText() const { return _start.toString(Qt::ISODateWithMs); }
    void setDateTime(const QString &iso);
    void setStart(const QDateTime &at);
    QString period() const { return _period; }
    void setPeriod(const QString &period);
    QString slot() const { return _slot; }
    void setSlot(const QString &slot);
    int slotIndex() const { return int(slotTexts().indexOf(_slot)); }
    Q_INVOKABLE void selectSlot(int index);
    QStringList entries() const;

    // The start date-time at the chosen time.
    QDateTime result() const;
    QString resultText() const { return result().toString(Qt::ISODateWithMs); }

signals:
    void dateTimeChanged();
    void changed();

private:
    QDateTime _start;
    QString _period = QStringLiteral("AM");
    QString _slot = QStringLiteral("12:00");
};
