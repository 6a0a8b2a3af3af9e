#pragma once

#include "progress_report.h"

#include "core/state/page_controller.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

class ProgressReportRepository;
class ProgressReportPdfService;

// The rows of a report's comparison: label, the bar's fill (questions over the busiest bucket's)
// and "42 qns  67% accuracy".
class ComparisonPeriodModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProgressReportPageController")
public:
    enum Role { LabelRole = Qt::UserRole + 1, FractionRole, SummaryRole, QuestionsRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPeriods(std::vector<ProgressReportPeriod> periods);
    Q_INVOKABLE QVariantMap row(int index) const;

private:
    std::vector<ProgressReportPeriod> _periods;
    qint64 _busiest = 1;
};

// The state of the progress report page: the chosen days, the last report and its texts, and the
// generate, pick-date and share steps. Made by the page with the page's route argument (a
// ProgressReportPageArgs or nothing); start() runs the first generation. A generation is the
// page's load (`loading`, `errorText` when it failed, retry() generates again); a range whose start
// is after its end generates nothing and says so in dateError, keeping the report on screen.
class ProgressReportPageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY datesChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY datesChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)
    // Why the chosen range was refused ("" when it was not).
    Q_PROPERTY(QString dateError READ dateError NOTIFY stateChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY stateChanged)
    // The report holds no study activity.
    Q_PROPERTY(bool reportEmpty READ reportEmpty NOTIFY stateChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY stateChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY stateChanged)
    Q_PROPERTY(QString questionsText READ questionsText NOTIFY stateChanged)
    Q_PROPERTY(QString studyTimeText READ studyTimeText NOTIFY stateChanged)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY stateChanged)
    Q_PROPERTY(QString accuracyMovement READ accuracyMovement NOTIFY stateChanged)
    Q_PROPERTY(QString readinessText READ readinessText NOTIFY stateChanged)
    Q_PROPERTY(QString readinessMovement READ readinessMovement NOTIFY stateChanged)
    Q_PROPERTY(QString readinessPill READ readinessPill NOTIFY stateChanged)
    Q_PROPERTY(bool readinessRising READ readinessRising NOTIFY stateChanged)
    Q_PROPERTY(QString strongestSubject READ strongestSubject NOTIFY stateChanged)
    Q_PROPERTY(QString weakestSubject READ weakestSubject NOTIFY stateChanged)
    Q_PROPERTY(QString biggestImprovement READ biggestImprovement NOTIFY stateChanged)
    Q_PROPERTY(QStringList topicsToFocus READ topicsToFocus NOTIFY stateChanged)
    Q_PROPERTY(QString comparisonTitle READ comparisonTitle NOTIFY stateChanged)
    Q_PROPERTY(ComparisonPeriodModel *periods READ periods CONSTANT)

public:
    explicit ProgressReportPageController(QObject *parent = nullptr);
    ~ProgressReportPageController() override;

    static inline const QString kStartAfterEnd = QStringLiteral("The start date must be before the end date.");
    static inline const QString kGenerationFailed =
        QStringLiteral("Your report could not be generated. Your study activity is safe.");
    static inline const QString kDatePickerUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/DatePickerDialog.qml");
    // The first day the date pickers offer.
    static QDate firstSelectableDay() { return QDate(2020, 1, 1); }

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);

    // The first step of the page: the dates from the argument (else the last seven days up to now),
    // then the first generation.
    Q_INVOKABLE void start();
    Q_INVOKABLE void generate();
    Q_INVOKABLE void pickStartDate();
    Q_INVOKABLE void pickEndDate();
    Q_INVOKABLE void sharePdf();
    // A day chosen in a picker (00:00 of it).
    Q_INVOKABLE void setStartDay(const QDate &day);
    Q_INVOKABLE void setEndDay(const QDate &day);

    QDateTime startDate() const { return _start; }
    QDateTime endDate() const { return _end; }
    QString startText() const;
    QString endText() const;
    bool sharing() const { return _sharing; }
    QString dateError() const { return _dateError; }
    bool hasReport() const { return _report != nullptr; }
    bool reportEmpty() const;
    const ProgressReport *report() const { return _report.get(); }

    QString dateLabel() const;
    QString summaryText() const;
    QString questionsText() const;
    QString studyTimeText() const;
    QString accuracyText() const;
    QString accuracyMovement() const;
    QString readinessText() const;
    QString readinessMovement() const;
    QString readinessPill() const;
    bool readinessRising() const;
    QString strongestSubject() const;
    QString weakestSubject() const;
    QString biggestImprovement() const;
    QStringList topicsToFocus() const;
    QString comparisonTitle() const;
    ComparisonPeriodModel *periods() const { return _periods; }

    // Replaces the repository and the PDF service (tests).
    void setRepository(std::shared_ptr<ProgressReportRepository> repository);
    void setPdfService(std::shared_ptr<ProgressReportPdfService> service);

signals:
    void argumentChanged();
    void datesChanged();
    void stateChanged();
    void sharingChanged();

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _start.isValid() && _end.isValid(); }

private:
    QCoro::Task<void> runShare();
    QCoro::Task<void> runPick(bool isStart);
    void setReport(std::shared_ptr<ProgressReport> report);

    QVariant _argument;
    QDateTime _start;
    QDateTime _end;
    bool _sharing = false;
    QString _dateError;
    std::shared_ptr<ProgressReport> _report;
    ComparisonPeriodModel *_periods;
    std::shared_ptr<ProgressReportRepository> _repository;
    std::shared_ptr<ProgressReportPdfService> _pdf;
};
