#pragma once

#include "core/state/page_controller.h"
#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class Exam;
class ExamResult;

// The subject slabs of a saved result's breakdown, in stored order. Rows: title ("ENG - 2019"),
// correct, incorrect (questions minus correct: unanswered ones count here), attempted, progress
// (0..1), percentText ("67%", rounded), detailsAllowed.
class ResultSlabModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ExamPreviewController")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        CorrectRole,
        IncorrectRole,
        AttemptedRole,
        ProgressRole,
        PercentTextRole,
        DetailsAllowedRole
    };

    struct Slab
    {
        QString title;
        qint64 correct = 0;
        qint64 incorrect = 0;
        qint64 attempted = 0;
        double progress = 0;
        QString percentText;
    };
    // The slab of each subject result of a rebuilt exam.
    static std::vector<Slab> slabsOf(const Exam &exam);

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSlabs(std::vector<Slab> slabs, bool detailsAllowed);

private:
    std::vector<Slab> _slabs;
    bool _detailsAllowed = true;
};

// The controller of ExamPreviewPage ("Result breakdown"): rebuilds a saved result's exam in
// review mode from storage and the installed content (subjects with their papers and stored
// answers, no questions), then asks the page to open the result dialog. A load that fails shows
// "Unable to load result" with "Try again".
class ExamPreviewController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a QVariant holding an ExamResult.
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY resultChanged)
    // The rebuilt exam (a std::shared_ptr<Exam>), invalid until loaded.
    Q_PROPERTY(QVariant exam READ exam NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(ResultSlabModel *slabs READ slabs CONSTANT)

public:
    static inline const QString errorTitle = QStringLiteral("Unable to load result");
    static inline const QString lockedText = QStringLiteral("Result detail is disabled by your tutor");
    static inline const QString resultDialogUrl =
        QStringLiteral("qrc:/BrightPath/Exam/result_overview/ShowResultDialog.qml");

    explicit ExamPreviewController(QObject *parent = nullptr);
    ~ExamPreviewController() override;

    QVariant result() const { return _result; }
    void setResult(const QVariant &result);
    QVariant exam() const;
    bool loaded() const { return _exam != nullptr; }
    ResultSlabModel *slabs() const { return _slabs; }
    std::shared_ptr<Exam> sharedExam() const { return _exam; }

    // Opens the result dialog over the rebuilt exam.
    Q_INVOKABLE void showResult();
    // The subject's question review, or the tutor's lock message; true when the review opened.
    Q_INVOKABLE bool openSubject(int row);

    // Rebuilds the exam of a saved result in review mode.
    static QCoro::Task<Exam> rebuild(ExamResult result);

signals:
    void resultChanged();
    void stateChanged();
    // The exam is built: the page opens the result dialog after its next frame.
    void loadedOnce();

protected:
    // Reads the saved result (at start and from "Try again").
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return errorTitle; }
    bool canLoad() const override { return resultRecord() != nullptr; }

private:
    const ExamResult *resultRecord() const;

    QVariant _result;
    std::shared_ptr<Exam> _exam;
    ResultSlabModel *_slabs;
};
