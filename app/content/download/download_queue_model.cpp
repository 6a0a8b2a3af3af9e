/*
 * Keeps the queue as a vector in the order entries were appended and shows it to views as a flat
 * list. Callers change an entry in place through the pointer a lookup gave them and then pass that
 * pointer to changed(), which makes the views read it again; setting a field alone shows nothing.
 * Those pointers aim into the vector, so after an append or a removal they must be looked up anew.
 */
#include "download_queue_model.h"

DownloadQueueModel::DownloadQueueModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DownloadQueueModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no rows below a row, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant DownloadQueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= _items.size())
        return {};
    const DownloadItem &item = _items[std::size_t(index.row())];
    switch (role) {
    case CourseIdRole:
        return item.courseId;
    case Qt::DisplayRole:
    case CourseCodeRole:
        return item.courseCode;
    case StatusRole:
        return statusText(item.status);
    case ZipStatusRole:
        return zipStatusText(item.zipStatus);
    case DownloadPercentRole:
        return item.downloadPercent;
    case ExtractPercentRole:
        return item.extractPercent;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadQueueModel::roleNames() const
{
    return { { CourseIdRole, "courseId" },
             { CourseCodeRole, "courseCode" },
             { StatusRole, "status" },
             { ZipStatusRole, "zipStatus" },
             { DownloadPercentRole, "downloadPercent" },
             { ExtractPercentRole, "extractPercent" } };
}

const DownloadItem *DownloadQueueModel::find(qint64 examContentId, qint64 courseId) const
{
    for (const DownloadItem &item : _items) {
        if (item.examContentId == examContentId && item.courseId == courseId)
            return &item;
    }
    return nullptr;
}

DownloadItem *DownloadQueueModel::find(qint64 examContentId, qint64 courseId)
{
    // std::as_const picks the const overload for the search; without it this function would call
    // itself without end.
    return const_cast<DownloadItem *>(std::as_const(*this).find(examContentId, courseId));
}

DownloadItem *DownloadQueueModel::firstWith(DownloadItemStatus status, std::optional<ZipStatus> zipStatus)
{
    for (DownloadItem &item : _items) {
        // With no zipStatus given, the extraction state is not looked at.
        if (item.status == status && (!zipStatus || item.zipStatus == *zipStatus))
            return &item;
    }
    return nullptr;
}

void DownloadQueueModel::append(DownloadItem item)
{
    const int row = int(_items.size());
    beginInsertRows({}, row, row);
    _items.push_back(std::move(item));
    endInsertRows();
    emit countChanged();
}

void DownloadQueueModel::removeCourse(qint64 examContentId, qint64 courseId)
{
    bool removed = false;
    // Runs from the back, so that an erase shifts only entries already looked at. On an empty
    // queue i-- > 0 ends the loop at once.
    for (std::size_t i = _items.size(); i-- > 0;) {
        if (_items[i].examContentId != examContentId || _items[i].courseId != courseId)
            continue;
        beginRemoveRows({}, int(i), int(i));
        _items.erase(_items.begin() + qsizetype(i));
        endRemoveRows();
        removed = true;
    }
    if (removed)
        emit countChanged();
}

void DownloadQueueModel::changed(const DownloadItem *item)
{
    // The empty test comes before front() and back(), which need an entry to refer to.
    if (!item || _items.empty() || item < &_items.front() || item > &_items.back())
        return;
    // The distance from the first entry is the row: a pointer to the third entry gives 2.
    const QModelIndex at = index(int(item - &_items.front()));
    // Names no roles, which tells the views that all of them may have changed.
    emit dataChanged(at, at);
}

QString DownloadQueueModel::statusText(DownloadItemStatus status)
{
    switch (status) {
    case DownloadItemStatus::queued:
        return QStringLiteral("queued");
    case DownloadItemStatus::downloading:
        return QStringLiteral("downloading");
    case DownloadItemStatus::downloaded:
        return QStringLiteral("downloaded");
    }
    return {};
}

QString DownloadQueueModel::zipStatusText(ZipStatus status)
{
    switch (status) {
    case ZipStatus::none:
        return QStringLiteral("none");
    case ZipStatus::unzipping:
        return QStringLiteral("unzipping");
    case ZipStatus::unzipped:
        return QStringLiteral("unzipped");
    }
    return {};
}
