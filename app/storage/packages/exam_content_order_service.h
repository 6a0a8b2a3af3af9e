#pragma once

#include "storage/boxes/box.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Package;

// The order in which the learner last chose the exam contents of a package with more than 3 of
// them, most recent first. Kept in the preference box under "exam_content_order" + package id as
// a JSON array of ids, shared by all learners of the device, with a cache for the process.
class ExamContentOrderService
{
public:
    using BoxOpener = std::function<QCoro::Task<std::shared_ptr<Box>>()>;
    using OpenBoxReader = std::function<std::shared_ptr<Box>()>;

    ExamContentOrderService(BoxOpener openBox, OpenBoxReader openedBox);

    static bool shouldOrder(const Package &package);
    static QString orderKey(qint64 packageId);
    // Each listed id that is one of the package's exam contents, once, in list order; then the
    // package's other exam contents in package order.
    static std::vector<qint64> normalise(const std::vector<qint64> &ids, const Package &package);

    // The stored order, normalised; empty for 3 or fewer exam contents and while the preference
    // box is not open. Never waits. A stored order that does not decode reads as no order.
    std::vector<qint64> getOrderSync(const Package &package);
    // Puts the exam content first; the cache changes at once, the write completes the task.
    QCoro::Task<void> markAsSelected(const Package &package, qint64 examContentId);

private:
    BoxOpener _openBox;
    OpenBoxReader _openedBox;
    std::map<QString, std::vector<qint64>> _cache;
};
