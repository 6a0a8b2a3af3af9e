/*
 * Holds the saved results and serves each role from a card formatted on demand. The results and
 * the package name are replaced together in a reset, while the set of busy ids is kept apart, so
 * an upload still counts as running after the list is read again.
 */
#include "saved_results_model.h"

#include "saved_result_card.h"

int SavedResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_results.size());
}

QVariant SavedResultsModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, which at() turns into null like a row past the end.
    const ExamResult *result = at(index.row());
    if (!result)
        return {};
    // Answered before the card is built, since it depends on the busy set alone. A result without
    // an id is never busy.
    if (role == Busy)
        return result->id && _busy.contains(*result->id);
    const SavedResultCard card = SavedResultCard::of(*result, _packageName);
    switch (role) {
    case Title:
        return card.title;
    case Score:
        return card.score;
    case Maximum:
        return card.maximum;
    case Subjects:
        return card.subjects;
    case Duration:
        return card.duration;
    case Average:
        return card.average;
    case CreatedAt:
        return card.createdAt;
    case Uploaded:
        return card.uploaded;
    case UploadTooltip:
        return card.uploadTooltip;
    case UploadLabel:
        return card.uploadLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedResultsModel::roleNames() const
{
    return { { Title, "title" },
             { Score, "score" },
             { Maximum, "maximum" },
             { Subjects, "subjects" },
             { Duration, "duration" },
             { Average, "average" },
             { CreatedAt, "createdAt" },
             { Uploaded, "uploaded" },
             { UploadTooltip, "uploadTooltip" },
             { UploadLabel, "uploadLabel" },
             { Busy, "busy" } };
}

void SavedResultsModel::setResults(std::vector<ExamResult> results, QString packageName)
{
    beginResetModel();
    _results = std::move(results);
    _packageName = std::move(packageName);
    endResetModel();
}

const ExamResult *SavedResultsModel::at(int row) const
{
    // The pointer leads into the vector and is valid only until the next setResults().
    return row >= 0 && row < static_cast<int>(_results.size()) ? &_results[static_cast<size_t>(row)] : nullptr;
}

void SavedResultsModel::setBusy(qint64 id, bool busy)
{
    // A repeated call changes nothing and sends no signal.
    if (busy == _busy.contains(id))
        return;
    if (busy)
        _busy.insert(id);
    else
        _busy.remove(id);
    // An id that is not listed is still remembered, and its row shows busy once a later read
    // brings it in.
    for (size_t i = 0; i < _results.size(); ++i) {
        if (_results[i].id == id) {
            const QModelIndex changed = index(static_cast<int>(i));
            emit dataChanged(changed, changed, { Busy });
        }
    }
}
