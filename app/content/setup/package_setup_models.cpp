/*
 * Supplies two nested list models for the set-up page: cards for the exam contents, each handing
 * out a tile model for its subjects. Neither keeps subject data; the cards hold only ids and tile
 * models, and each read goes back through the controller to the shared package and the queue. A
 * tile's label, icon and flags are worked out at that moment. A refresh therefore only tells the
 * views to ask again, while rebuild() has to run first to settle which cards exist.
 */
#include "package_setup_models.h"

#include "package_setup_controller.h"

#include "content/download/download_queue_model.h"
#include "core/util/subject_icons.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"

#include <cmath>

// Queue states are tested before installed ones, so an installed subject that is being updated
// shows its progress instead of "Update available". A failed transfer comes near the end, so an
// installed subject whose update failed shows "Update available" again, not the failure.
CourseDownloadState CourseDownloadState::from(const CourseStatus &course, const DownloadItem *item, bool transferFailed)
{
    CourseDownloadState state;
    // Rounds down, so 99.9 reads as 99% and 100% appears only once it is really reached.
    auto whole = [](double percent) { return QString::number(qint64(std::floor(percent))); };
    // Extraction and download have separate status fields; testing this one first lets unzipping
    // win whatever the download status says.
    if (item && item->zipStatus == ZipStatus::unzipping) {
        state.label = QStringLiteral("Extracting ") + whole(item->extractPercent) + QStringLiteral("%");
        state.icon = QStringLiteral("inventory_2");
        state.percent = item->extractPercent;
        state.isBusy = true;
    } else if (item && item->status == DownloadItemStatus::downloading) {
        state.label = QStringLiteral("Downloading ") + whole(item->downloadPercent) + QStringLiteral("%");
        state.icon = QStringLiteral("downloading");
        state.percent = item->downloadPercent;
        state.isBusy = true;
    } else if (item && item->status == DownloadItemStatus::queued) {
        state.label = QStringLiteral("Waiting to download");
        state.icon = QStringLiteral("schedule");
        // Busy but without a percent: the hasPercent role then reads false and percent reads 0.
        state.isBusy = true;
    } else if (course.downloaded && course.installed_version < course.version) {
        // With version 2 installed and version 3 listed this branch applies; with equal versions
        // the next one does. isReady stays false here, so a view that looks only at that flag will
        // not show the subject as ready.
        state.label = QStringLiteral("Update available");
        state.icon = QStringLiteral("system_update");
        state.needsUpdate = true;
    } else if (course.downloaded) {
        state.label = QStringLiteral("Ready offline");
        state.icon = QStringLiteral("check_circle");
        state.isReady = true;
    } else if (course.isArchived) {
        state.label = QStringLiteral("Ready to extract");
        state.icon = QStringLiteral("archive");
    } else if (transferFailed) {
        state.label = QStringLiteral("Download failed. Tap to try again");
        state.icon = QStringLiteral("error_outline");
        state.hasFailed = true;
    } else {
        state.label = QStringLiteral("Tap to download");
        state.icon = QStringLiteral("download_for_offline");
    }
    return state;
}

CourseTileModel::CourseTileModel(PackageSetupController *owner, qint64 examContentId, QObject *parent)
    : QAbstractListModel(parent)
    , _owner(owner)
    , _examContentId(examContentId)
{
}

// Looks the exam content up by id on each call instead of keeping a pointer that a change to the
// package's vectors could invalidate. Gives null without a package, for an unknown id and for a
// row out of range.
const CourseStatus *CourseTileModel::courseAt(int row) const
{
    const std::shared_ptr<Package> &package = _owner->package();
    if (!package || row < 0)
        return nullptr;
    for (const ExamContent &examContent : package->exam_contents) {
        if (examContent.id == _examContentId)
            return row < int(examContent.courses.size()) ? &examContent.courses[size_t(row)] : nullptr;
    }
    return nullptr;
}

// A valid parent gives 0 because this is a flat list: its rows have no children.
int CourseTileModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !_owner->package())
        return 0;
    for (const ExamContent &examContent : _owner->package()->exam_contents) {
        if (examContent.id == _examContentId)
            return int(examContent.courses.size());
    }
    return 0;
}

QVariant CourseTileModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, which courseAt answers with null, so calling it before the
    // validity check does no harm.
    const CourseStatus *course = courseAt(index.row());
    if (!index.isValid() || !course)
        return {};
    // Worked out anew for each role asked for, so nothing has to be invalidated when the queue or
    // the subject changes.
    const CourseDownloadState state =
        CourseDownloadState::from(*course, _owner->queueEntry(*course), _owner->transferFailed(*course));
    switch (role) {
    case CourseIdRole:
        return course->id;
    case CourseCodeRole:
        return course->course_code;
    case LabelRole:
        return state.label;
    case StateIconRole:
        return state.icon;
    case HasPercentRole:
        return state.percent.has_value();
    case PercentRole:
        // The 0 is a filler when there is no percent; hasPercent tells it apart from a real 0.
        return state.percent.value_or(0);
    case IsReadyRole:
        return state.isReady;
    case IsBusyRole:
        return state.isBusy;
    case NeedsUpdateRole:
        return state.needsUpdate;
    case HasFailedRole:
        return state.hasFailed;
    case SizeTextRole:
        return course->fileSize();
    case SubjectIconRole:
        return SubjectIcons::forSubject(course->course_code);
    case AccessibleNameRole:
        return course->course_code + QStringLiteral(". ") + state.label + QStringLiteral(". ") + course->fileSize();
    default:
        return {};
    }
}

// QML delegates refer to these strings by name, so renaming one breaks them at run time, not when
// the C++ is built.
QHash<int, QByteArray> CourseTileModel::roleNames() const
{
    return { { CourseIdRole, "courseId" },
             { CourseCodeRole, "courseCode" },
             { LabelRole, "label" },
             { StateIconRole, "stateIcon" },
             { HasPercentRole, "hasPercent" },
             { PercentRole, "percent" },
             { IsReadyRole, "isReady" },
             { IsBusyRole, "isBusy" },
             { NeedsUpdateRole, "needsUpdate" },
             { HasFailedRole, "hasFailed" },
             { SizeTextRole, "sizeText" },
             { SubjectIconRole, "subjectIcon" },
             { AccessibleNameRole, "accessibleName" } };
}

// Naming no roles marks all of them as changed. The guard avoids signalling a range with invalid
// indexes when there are no rows.
void CourseTileModel::refresh()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1));
}

ExamContentCardModel::ExamContentCardModel(PackageSetupController *owner)
    : QAbstractListModel(owner)
    , _owner(owner)
{
}

int ExamContentCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_examContentIds.size());
}

QVariant ExamContentCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_examContentIds.size()))
        return {};
    const qint64 id = _examContentIds[size_t(index.row())];
    switch (role) {
    case ExamContentIdRole:
        return id;
    case ExamNameRole: {
        // Uses the package without a null check: rows exist only after rebuild() has found one.
        const std::optional<ExamContent> examContent = _owner->package()->getExamContent(id);
        return examContent ? examContent->exam_name : QString();
    }
    case CountTextRole:
        return _owner->examContentCountText(id);
    case TilesRole:
        // Handed out as a QObject pointer so that QML can use it as a model; this model remains
        // its parent.
        return QVariant::fromValue<QObject *>(_tiles[size_t(index.row())]);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExamContentCardModel::roleNames() const
{
    return { { ExamContentIdRole, "examContentId" },
             { ExamNameRole, "examName" },
             { CountTextRole, "countText" },
             { TilesRole, "tiles" } };
}

void ExamContentCardModel::rebuild()
{
    beginResetModel();
    // Deleted later, not at once, because views may still refer to the old tile models until they
    // have handled the reset.
    for (CourseTileModel *tiles : _tiles)
        tiles->deleteLater();
    _tiles.clear();
    _examContentIds.clear();
    if (const std::shared_ptr<Package> &package = _owner->package()) {
        for (const ExamContent &examContent : package->exam_contents) {
            if (examContent.id == 5)
                continue;
            // Both vectors must grow together: data() uses one row number to index the id and its
            // tile model.
            _examContentIds.push_back(examContent.id);
            _tiles.push_back(new CourseTileModel(_owner, examContent.id, this));
        }
    }
    endResetModel();
    // The reset signals do not notify the count property, so it needs its own signal.
    emit countChanged();
}

// The tile models announce their own changes. On the cards only the count line can differ, since
// ids and tile models change only in rebuild().
void ExamContentCardModel::refresh()
{
    for (CourseTileModel *tiles : _tiles)
        tiles->refresh();
    if (!_examContentIds.empty())
        emit dataChanged(index(0), index(int(_examContentIds.size()) - 1), { CountTextRole });
}
