#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include "saved_results_model.h"
class ExamResult;

// The controller of ListSavedResultsPage: the active learner's stored results of the active
// package (newest 100), their upload again and their deletion. The list shown stays on screen
// while a read runs; a first read that fails gives the error state, a later one keeps the list.
class SavedResultsController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SavedResultsModel *results READ results CONSTANT)
    // Until the first read has answered.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The first read failed ("Unable to load saved results"); empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    explicit SavedResultsController(QObject *parent = nullptr);

    SavedResultsModel *results() const { return _results; }
    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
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

    void classBegin() override {}
    void componentComplete() override { refresh(); }

signals:
    void stateChanged();

private:
    SavedResultsModel *_results;
    bool _loading = true;
    bool _read = false;
    QString _errorText;
};
