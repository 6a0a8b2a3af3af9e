#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class CourseStatus;
class PackageSetupController;
struct DownloadItem;

// The display state of one subject tile, from the subject, its queue entry (if any) and whether
// its last transfer failed; the first rule that applies wins: extracting, downloading, waiting,
// update available, ready offline, ready to extract (zip present), download failed, tap to
// download.
struct CourseDownloadState
{
    QString label;
    QString icon;                  // a Material icon name
    std::optional<double> percent; // only while downloading or extracting
    bool isReady = false;
    bool isBusy = false;
    bool needsUpdate = false;
    bool hasFailed = false;

    static CourseDownloadState from(const CourseStatus &course, const DownloadItem *item, bool transferFailed = false);
};

// The subject tiles of one exam content, in the exam content's order.
class CourseTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the exam-content cards")
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    enum Role {
        CourseIdRole = Qt::UserRole + 1,
        CourseCodeRole,
        LabelRole,
        StateIconRole,
        HasPercentRole,
        PercentRole,
        IsReadyRole,
        IsBusyRole,
        NeedsUpdateRole,
        HasFailedRole,
        SizeTextRole,
        SubjectIconRole,
        AccessibleNameRole
    };

    CourseTileModel(PackageSetupController *owner, qint64 examContentId, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    qint64 examContentId() const { return _examContentId; }
    // Every tile reads its state again.
    void refresh();

private:
    const CourseStatus *courseAt(int row) const;

    PackageSetupController *_owner;
    qint64 _examContentId;
};

// The exam contents the page lists (every one but exam content 5, in package order): name, the
// count line and the subject tiles.
class ExamContentCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by PackageSetupController.examContents")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ExamContentIdRole = Qt::UserRole + 1, ExamNameRole, CountTextRole, TilesRole };

    explicit ExamContentCardModel(PackageSetupController *owner);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Builds the cards from the package's exam contents.
    void rebuild();
    void refresh();

signals:
    void countChanged();

private:
    PackageSetupController *_owner;
    std::vector<qint64> _examContentIds;
    std::vector<CourseTileModel *> _tiles;
};
