#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class RowListModel;
class TheoryExamController;
class TheoryExamResult;
Q_MOC_INCLUDE("core/lists/row_list_model.h")

// The stored theory results of the active learner and package, newest first (at most 50), read
// once when the list opens (the page's load): each row's ring, status and line. A list read
// without any result leaves `empty` true.
class TheorySavedResultsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // Rows: courseCode, evaluated, percent, statusText ("Evaluated" / "Evaluation pending"),
    // line ("45 questions - 60 min - 2026-03-14 09:30:00").
    Q_PROPERTY(RowListModel *resultList READ resultList CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

public:
    static inline const QString previewRoute = QStringLiteral("/theory-exam-preview-page");
    static inline const QString failedText = QStringLiteral("The saved theory results could not be read.");

    explicit TheorySavedResultsController(QObject *parent = nullptr);
    ~TheorySavedResultsController() override;

    RowListModel *resultList() const { return _model; }
    bool empty() const { return _empty; }
    const std::vector<std::shared_ptr<TheoryExamResult>> &results() const { return _results; }

    // Opens the review of the row's result.
    Q_INVOKABLE void open(int row);

signals:
    void emptyChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return failedText; }

private:
    bool _empty = false;
    std::vector<std::shared_ptr<TheoryExamResult>> _results;
    RowListModel *_model;
};

// The read-only review of one stored theory result: rebuilds the exam from the installed content
// (questions no longer found are dropped) and gives it to a TheoryExamController in review mode,
// which also marks a pending result again on request. The rebuild is the page's load.
class TheoryExamPreviewController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The stored result (a std::shared_ptr<TheoryExamResult>); taken once, loading starts then.
    Q_PROPERTY(QVariant result READ resultValue WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY resultChanged)
    Q_PROPERTY(TheoryExamController *controller READ controller NOTIFY loaded)

public:
    static inline const QString failedText = QStringLiteral("The saved theory questions could not be loaded.");

    explicit TheoryExamPreviewController(QObject *parent = nullptr);
    ~TheoryExamPreviewController() override;

    QVariant resultValue() const;
    void setResult(const QVariant &value);
    QString courseCode() const;
    TheoryExamController *controller() const { return _controller; }

signals:
    void resultChanged();
    // The exam is rebuilt and handed to the controller.
    void loaded();

private:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _result != nullptr && !_controller; }

    std::shared_ptr<TheoryExamResult> _result;
    QPointer<TheoryExamController> _controller;
};
