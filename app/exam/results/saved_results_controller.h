#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include "saved_results_model.h"
class ExamResult;

// The controller of ListSavedResultsPage: the active learner's stored results of the active
// package (newest 100), their upload again and their deletion. The list shown stays on screen
// while a read runs; a first read that fails gives the error state, a later one keeps the list.
// The page's load (loading, errorText) is the read until one has answered; later reads run
// without it.
class SavedResultsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SavedResultsModel *results READ results CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    explicit SavedResultsController(QObject *parent = nullptr);

    SavedResultsModel *results() const { return _results; }
    int count() const;

    // Reads the list again (at start, from the refresh action, after an upload or a deletion).
    Q_INVOKABLE void refresh();
    QCoro::Task<void> refreshData();
    // Uploads the row's result with messages; nothing while that result's upload runs.
    Q_INVOKABLE void upload(int row);
    QCoro::Task<void> uploadResult(ExamResult result);
    // Deletes the row's result (the page asks first) and reads the list again.
    Q_INVOKABLE void remove(int row);
    QCoro::Task<void> deleteResult(qint64 id);
    // Opens the row's result breakdown.
    Q_INVOKABLE void open(int row);

signals:
    void stateChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override;

private:
    // Reads the list; a failure is thrown only while no read has answered.
    QCoro::Task<void> readRows();

    SavedResultsModel *_results;
    bool _read = false;
};
