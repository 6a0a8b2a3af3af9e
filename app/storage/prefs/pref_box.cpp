/*
 * Opens the preference box on demand and forms the keys of per-learner entries. The other methods
 * that read or write go through get(), which reuses the open box or opens it again after it was
 * closed. activeLearnerKey() chains the stored id, its check and the key format, so it fails
 * before a key is formed when no learner is active.
 */
#include "pref_box.h"

#include "model/json/json_fields.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

const QString PrefBox::Name = QStringLiteral("prefs");

namespace {
const QString ActiveUserIdKey = QStringLiteral("active_user_id");
}

QCoro::Task<std::shared_ptr<Box>> PrefBox::get()
{
    if (_box && _box->isOpen())
        co_return std::shared_ptr<Box>(_box); // a copy: co_return of a member would move from it
    BoxStore &store = BoxStore::instance();
    // One registered id stands for all four adapters, so they are registered together, before the
    // box is opened.
    if (!store.isAdapterRegistered(2)) {
        registerAdapterOnce<SettingAdapter>(store);
        registerAdapterOnce<CenterAdapter>(store);
        registerAdapterOnce<PackageSettingAdapter>(store);
        registerAdapterOnce<UserAdapter>(store);
    }
    std::shared_ptr<Box> box = co_await store.openBox(Name);
    _box = box;
    co_return box;
}

std::shared_ptr<Box> PrefBox::opened() const
{
    return _box && _box->isOpen() ? _box : nullptr;
}

std::optional<QString> PrefBox::textOf(const BoxValue &value)
{
    if (const QString *text = value.as<QString>())
        return *text;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> PrefBox::activeUserId()
{
    const auto box = co_await get();
    co_return textOf(box->get(ActiveUserIdKey));
}

QCoro::Task<> PrefBox::saveActiveUserId(std::optional<QString> id)
{
    const auto box = co_await get();
    co_await box->put(ActiveUserIdKey, BoxValue(id));
}

QCoro::Task<QString> PrefBox::requiredActiveUserId()
{
    const auto id = co_await activeUserId();
    // An empty id counts as none; otherwise the name "reminders" would give
    // "user_pref::reminders", a key that belongs to no profile.
    if (!id || id->isEmpty())
        throw StateError(QStringLiteral("An active local user is required for this preference."));
    co_return *id;
}

// Id "p1" and name "login_time" give "user_pref:p1:login_time". Changing this format would orphan
// the entries already stored.
QString PrefBox::learnerKey(const QString &userId, const QString &name)
{
    return QStringLiteral("user_pref:") + userId + QLatin1Char(':') + name;
}

QCoro::Task<QString> PrefBox::activeLearnerKey(QString name)
{
    const QString id = co_await requiredActiveUserId();
    co_return learnerKey(id, name);
}
