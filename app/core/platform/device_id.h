#pragma once

#include <QByteArray>
#include <QString>

// An identifier of this computer that reveals nothing of it: a keyed hash (HMAC-SHA-256, hex) of
// the machine id. The key is a build setting (BP_DEVICE_ID_KEY).
class DeviceId
{
public:
    static QString value();
    static QString of(const QByteArray &machineId, const QByteArray &key);
};
