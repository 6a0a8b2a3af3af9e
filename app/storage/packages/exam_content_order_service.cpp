/*
 * Keeps the exam contents of larger packages in order of last selection, the latest first. Orders
 * are held in a memory cache and stored in a box as a JSON array of ids, one key per package.
 * Reading is synchronous and works only from the cache or an already open box, while selecting may
 * wait for the box to open. Both paths pass through normalise, so an order matches the package it
 * was made for.
 */
#include "exam_content_order_service.h"

#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <set>

ExamContentOrderService::ExamContentOrderService(BoxOpener openBox, OpenBoxReader openedBox)
    : _openBox(std::move(openBox))
    , _openedBox(std::move(openedBox))
{
}

bool ExamContentOrderService::shouldOrder(const Package &package)
{
    // Three contents are left unordered; ordering begins with four.
    return package.exam_contents.size() > 3;
}

QString ExamContentOrderService::orderKey(qint64 packageId)
{
    return QStringLiteral("exam_content_order") + QString::number(packageId);
}

// Drops unknown ids and repeats, then appends missing contents in package order. With contents 1,
// 2, 3, 4 the ids 3, 9, 3 give 3, 1, 2, 4.
std::vector<qint64> ExamContentOrderService::normalise(const std::vector<qint64> &ids, const Package &package)
{
    std::set<qint64> known;
    for (const ExamContent &content : package.exam_contents)
        known.insert(content.id);
    std::vector<qint64> result;
    std::set<qint64> kept;
    for (const qint64 id : ids) {
        if (known.count(id) && kept.insert(id).second)
            result.push_back(id);
    }
    for (const ExamContent &content : package.exam_contents) {
        if (kept.insert(content.id).second)
            result.push_back(content.id);
    }
    return result;
}

namespace {

// No failure leaves this function: a value that cannot be read is logged and gives an empty list,
// which normalise turns into the package's own order. Fractions are cut off (5.7 gives 5), and
// elements that are not numbers are skipped.
std::vector<qint64> decodeOrder(const BoxValue &stored, const QString &key)
{
    if (stored.isNull())
        return {};
    try {
        const QString *text = stored.as<QString>();
        if (!text)
            throw JsonFormatError(QStringLiteral("not a text"));
        const Json json = parseJson(*text);
        if (!json.is_array())
            throw JsonFormatError(QStringLiteral("not a JSON array"));
        std::vector<qint64> ids;
        for (const Json &element : json) {
            if (element.is_number_integer())
                ids.push_back(element.get<qint64>());
            else if (element.is_number_float() && std::isfinite(element.get<double>()))
                ids.push_back(static_cast<qint64>(element.get<double>()));
        }
        return ids;
    } catch (const std::exception &error) {
        qCWarning(lcStorage).noquote() << (QStringLiteral(
                                               "The stored exam-content order %1 is unreadable and is ignored: %2")
                                               .arg(key, QString::fromUtf8(error.what())));
        return {};
    }
}

}

std::vector<qint64> ExamContentOrderService::getOrderSync(const Package &package)
{
    if (!shouldOrder(package))
        return {};
    const QString key = orderKey(package.id);
    if (const auto cached = _cache.find(key); cached != _cache.end())
        return cached->second;
    const std::shared_ptr<Box> box = _openedBox();
    // Not cached, so a later call can still read the stored order once the box is open.
    if (!box)
        return {};
    std::vector<qint64> order = normalise(decodeOrder(box->get(key), key), package);
    _cache[key] = order;
    return order;
}

QCoro::Task<> ExamContentOrderService::markAsSelected(const Package &package, qint64 examContentId)
{
    if (!shouldOrder(package))
        co_return;
    // Everything the write needs is taken before the first wait: the package may be gone after.
    const QString key = orderKey(package.id);
    // The selected id goes first and normalise drops its later repeat: selecting 3 in 1, 2, 3, 4
    // gives 3, 1, 2, 4.
    std::vector<qint64> ids { examContentId };
    for (const qint64 id : getOrderSync(package))
        ids.push_back(id);
    const std::vector<qint64> order = normalise(ids, package);
    // Set before the write, so readers see the new order at once, even while the box is still
    // opening.
    _cache[key] = order;

    Json json = Json::array();
    for (const qint64 id : order)
        json.push_back(id);
    const QString text = QString::fromUtf8(jsonText(json));
    const std::shared_ptr<Box> box = co_await _openBox();
    co_await box->put(key, text);
}
