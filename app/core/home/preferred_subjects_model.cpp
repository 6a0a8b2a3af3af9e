/*
 * Presents the preferred subjects as list rows and tells an empty answer from one not read yet.
 * Both setChoices() and clear() replace the rows in a reset, then update loaded, and only then
 * announce the count and the choices.
 */
#include "preferred_subjects_model.h"

PreferredSubjectsModel::PreferredSubjectsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PreferredSubjectsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_choices.size());
}

QVariant PreferredSubjectsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, one of another model and a row out of range, so the access below
    // stays within _choices.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &[id, name] = _choices[size_t(index.row())];
    switch (role) {
    case SubjectIdRole:
        return id;
    case NameRole:
    case Qt::DisplayRole:
        return name;
    default:
        return {};
    }
}

QHash<int, QByteArray> PreferredSubjectsModel::roleNames() const
{
    return { { SubjectIdRole, "subjectId" }, { NameRole, "name" } };
}

void PreferredSubjectsModel::setChoices(SubjectChoices choices)
{
    const int before = rowCount();
    beginResetModel();
    _choices = std::move(choices);
    endResetModel();
    // Set before the two signals below, so their listeners already see an empty result as an
    // answer.
    setLoaded(true);
    if (rowCount() != before)
        emit countChanged();
    // Sent even when the new subjects equal the old ones, unlike countChanged and loadedChanged,
    // which need a real change.
    emit choicesChanged();
}

void PreferredSubjectsModel::clear()
{
    const int before = rowCount();
    beginResetModel();
    _choices.clear();
    endResetModel();
    // Back to not read, so the emptied list is not taken for a learner without preferred subjects.
    setLoaded(false);
    if (before != 0)
        emit countChanged();
    emit choicesChanged();
}

void PreferredSubjectsModel::setLoaded(bool loaded)
{
    if (_loaded == loaded)
        return;
    _loaded = loaded;
    emit loadedChanged();
}
