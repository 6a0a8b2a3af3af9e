#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

enum class DownloadItemStatus { queued, downloading, downloaded };
enum class ZipStatus { none, unzipping, unzipped };

// One subject in the download queue, named by its ids: recomputing the package replaces its
// records, so the queue and the steps look the subject up in the package when they touch it.
struct DownloadItem
{
    QString url;
    qint64 examContentId = 0;
    qint64 courseId = 0;
    QString courseCode;
    std::optional<qint64> fileSize; // bytes, as the catalogue gives it
    DownloadItemStatus status = DownloadItemStatus::queued;
    ZipStatus zipStatus = ZipStatus::none;
    double downloadPercent = 0;
    double extractPercent = 0;
};

// The download queue of one package, in the order the subjects were queued: per entry its subject
// (roles courseId, courseCode), the transfer state ("queued", "downloading", "downloaded") and the
// extraction state ("none", "unzipping", "unzipped") as text, and both percents.
class DownloadQueueModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by CoursesDownloadController.downloadQueue")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        CourseIdRole = Qt::UserRole + 1,
        CourseCodeRole,
        StatusRole,
        ZipStatusRole,
        DownloadPercentRole,
        ExtractPercentRole
    };

    explicit DownloadQueueModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<DownloadItem> &items() const { return _items; }
    // The first entry of that subject, or nullptr.
    const DownloadItem *find(qint64 examContentId, qint64 courseId) const;
    DownloadItem *find(qint64 examContentId, qint64 courseId);
    // The first entry whose state matches, or nullptr.
    DownloadItem *firstWith(DownloadItemStatus status, std::optional<ZipStatus> zipStatus = std::nullopt);

    void append(DownloadItem item);
    // Removes every entry of that subject.
    void removeCourse(qint64 examContentId, qint64 courseId);
    // Tells the views that the entry changed (after its fields were set).
    void changed(const DownloadItem *item);

    static QString statusText(DownloadItemStatus status);
    static QString zipStatusText(ZipStatus status);

signals:
    void countChanged();

private:
    std::vector<DownloadItem> _items;
};
