#pragma once

#include "model/packages/package_stores.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The learner's preferred subjects of the active package, one row per subject in the stored
// order: its id (role "subjectId") and its title (role "name"). loaded tells an empty list that
// is the answer ("no preferred subjects") from one that is not read yet.
class PreferredSubjectsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by HomeDashboardController.userSubjects")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { SubjectIdRole = Qt::UserRole + 1, NameRole };

    explicit PreferredSubjectsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loaded() const { return _loaded; }
    const SubjectChoices &choices() const { return _choices; }

    // Shows the loaded subjects.
    void setChoices(SubjectChoices choices);
    // Empties the list and marks it not loaded.
    void clear();

signals:
    void loadedChanged();
    void countChanged();
    // The rows were replaced (after setChoices or clear).
    void choicesChanged();

private:
    void setLoaded(bool loaded);

    SubjectChoices _choices;
    bool _loaded = false;
};
