#pragma once

#include "support/replaceable.h"

#include <QDate>
#include <QDateTime>

// The one source of the current time. Production code asks Clock::instance(); tests install a fake.
class Clock : public Replaceable<Clock>
{
    friend Replaceable<Clock>;
    // What instance() gives while nothing is installed.
    static Clock &processDefault();

public:
    virtual ~Clock() = default;

    // Current local date and time.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
