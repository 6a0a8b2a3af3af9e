#pragma once

#include <QDate>
#include <QDateTime>

// The one source of the current time. Production code asks Clock::instance(); tests install a fake.
class Clock
{
public:
    virtual ~Clock() = default;

    // Current local date and time.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    static Clock &instance();
    // Installs a replacement (owned by the caller); nullptr restores the system clock.
    static void setInstance(Clock *clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
