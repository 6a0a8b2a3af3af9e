#pragma once

#include "core/state/page_controller.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class TheoryExamController;
class TheoryExamResult;

// The stored theory results of the active learner and package, newest first (at most 50), read
// once when the list opens: each row's ring, status and line.
class TheorySavedResultsController : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY stateChanged)

public:
    enum Role {
        CourseCodeRole = Qt::UserRole + 1,
        EvaluatedRole,
        PercentRole,
        StatusTextRole, // "Evaluated" / "Evaluation pending"
        LineRole,       // "45 questions - 60 min - 2026-03-14 09:30:00"
    };

    static inline const QString previewRoute = QStringLiteral("/theory-exam-preview-page");

    explicit TheorySavedResultsController(QObject *parent = nullptr);
    ~TheorySavedResultsController() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
    bool empty() const { return !_loading && _errorText.isEmpty() && _results.empty(); }
    const std::vector<std::shared_ptr<TheoryExamResult>> &results() const { return _results; }

    // Opens the review of the row's result.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void retry();
    QCoro::Task<void> load();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stateChanged();

private:
    bool _loading = false;
    QString _errorText;
    std::vector<std::shared_ptr<TheoryExamResult>> _results;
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
