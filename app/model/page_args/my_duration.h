#pragma once

#include <QString>
#include <QtGlobal>

// A duration split into hours, minutes and seconds for display.
struct MyDuration
{
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;

    static MyDuration secs(qint64 totalSeconds);
    static MyDuration mins(qint64 totalMinutes);

    // "01:02:05": each part at least two digits.
    QString durationString() const;
    // "1hr 2mins 5secs": parts below 1 are left out (their space stays), "0secs" when all are.
    QString durationStringNamed() const;
};
