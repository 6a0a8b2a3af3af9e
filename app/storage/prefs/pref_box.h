#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

class Box;
class BoxValue;

// The preference box "prefs", opened on first use, and the keys of the active learner's entries:
// per-learner keys are formed from the stored active profile id ("active_user_id").
class PrefBox
{
public:
    static const QString Name; // "prefs"

    QCoro::Task<std::shared_ptr<Box>> get();
    // The box when it is open already, else nullptr.
    std::shared_ptr<Box> opened() const;

    QCoro::Task<std::optional<QString>> activeUserId();
    QCoro::Task<void> saveActiveUserId(std::optional<QString> id);
    // Fails with StateError when no learner is active.
    QCoro::Task<QString> requiredActiveUserId();
    // The key of the active learner's entry name ("user_pref:<id>:<name>").
    QCoro::Task<QString> activeLearnerKey(QString name);
    static QString learnerKey(const QString &userId, const QString &name);

    // The text a value holds, or nothing for any other value.
    static std::optional<QString> textOf(const BoxValue &value);

private:
    std::shared_ptr<Box> _box;
};
