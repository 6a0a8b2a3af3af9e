#pragma once

#include "model/exam/exam_result.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The cards of the saved-results list. Rows: title, score, maximum, subjects, duration, average,
// createdAt, uploaded, uploadTooltip, uploadLabel, busy (an upload of that result is running).
class SavedResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SavedResultsController")

public:
    enum Role {
        Title = Qt::UserRole + 1,
        Score,
        Maximum,
        Subjects,
        Duration,
        Average,
        CreatedAt,
        Uploaded,
        UploadTooltip,
        UploadLabel,
        Busy
    };

    explicit SavedResultsModel(QObject *parent = nullptr)
        : QAbstractListModel(parent)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setResults(std::vector<ExamResult> results, QString packageName);
    const ExamResult *at(int row) const;
    // The busy flag follows the result's id across refreshes.
    void setBusy(qint64 id, bool busy);
    bool isBusy(qint64 id) const { return _busy.contains(id); }

private:
    std::vector<ExamResult> _results;
    QString _packageName;
    QSet<qint64> _busy;
};
