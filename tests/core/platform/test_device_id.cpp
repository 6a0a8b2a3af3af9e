// The device identifier: stable for one machine, tied to the key, revealing nothing of the id.
#include "core/platform/device_id.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

class TestDeviceId : public QObject
{
    Q_OBJECT

private slots:
    void keyedHashOfTheMachineId()
    {
        const QString id = DeviceId::of("4c4c4544-0042-3510-8052-b4c04f4e3732", "key-one");
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch());
        QCOMPARE(DeviceId::of("4c4c4544-0042-3510-8052-b4c04f4e3732", "key-one"), id);
        QVERIFY(DeviceId::of("4c4c4544-0042-3510-8052-b4c04f4e3732", "key-two") != id);
        QVERIFY(DeviceId::of("another-machine", "key-one") != id);
        QVERIFY(!id.contains(QLatin1String("4c4c4544")));
        // A real HMAC, not a hash of the joined texts.
        QCOMPARE(DeviceId::of("data", "key"),
                 QStringLiteral("5031fe3d989c6d1537a013fa6e739da23463fdaec3b70137d828e36ace221bd0"));
        QCOMPARE(DeviceId::value(), DeviceId::value());
    }
};

BP_TEST_GUILESS_MAIN(TestDeviceId)
#include "test_device_id.moc"
