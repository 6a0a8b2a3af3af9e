/*
 * Hashes the machine id with the build's key, so an equal id and key give the same 64 hex digits
 * each time.
 */
#include "device_id.h"

#include <QMessageAuthenticationCode>
#include <QSysInfo>

#ifndef BP_DEVICE_ID_KEY
#define BP_DEVICE_ID_KEY "brightpath-device"
#endif

QString DeviceId::of(const QByteArray &machineId, const QByteArray &key)
{
    return QString::fromLatin1(QMessageAuthenticationCode::hash(machineId, key, QCryptographicHash::Sha256).toHex());
}

QString DeviceId::value()
{
    return of(QSysInfo::machineUniqueId(), QByteArrayLiteral(BP_DEVICE_ID_KEY));
}
