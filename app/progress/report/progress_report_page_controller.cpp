/*
 * Runs the report page: it settles a date range, has the repository make a report for it and
 * offers the result as ready texts and rows. start() takes the dates from the argument, and
 * generate() asks the base class for a load, whose work is done in loadPage(). The report changes
 * in setReport() alone, and the text getters read from it, giving neutral values while there is
 * none. Picking a date changes only the range, so generate() must run before the report follows.
 * Date picking and sharing are coroutines of their own, beside the load.
 */
#include "progress_report_page_controller.h"

#include "core/dialogs/dialog_service.h"
#include "core/util/message_service.h"
#include "model/page_args/progress_report_page_args.h"
#include "progress/progress_log.h"
#include "progress_report_pdf_service.h"
#include "progress_report_repository.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

int ComparisonPeriodModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_periods.size());
}

QVariant ComparisonPeriodModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_periods.size()))
        return {};
    const ProgressReportPeriod &period = _periods[size_t(index.row())];
    switch (role) {
    case LabelRole:
        return period.label;
    case FractionRole:
        // The busiest count is at least 1, so a report without questions divides by 1 and gives
        // empty bars. With 40 as the busiest count, a bucket of 30 questions fills 0.75 of its
        // bar.
        return std::clamp(double(period.questions) / double(_busiest), 0.0, 1.0);
    case SummaryRole:
        return ReportText::comparisonLine(period.questions, period.accuracy);
    case QuestionsRole:
        return period.questions;
    default:
        return {};
    }
}

QHash<int, QByteArray> ComparisonPeriodModel::roleNames() const
{
    return {
        { LabelRole, "label" }, { FractionRole, "fraction" }, { SummaryRole, "summary" }, { QuestionsRole, "questions" }
    };
}

void ComparisonPeriodModel::setPeriods(std::vector<ProgressReportPeriod> periods)
{
    // The rows and the busiest count change together inside the reset, because each fraction
    // depends on both; a view that read in between would draw bars against the old maximum.
    beginResetModel();
    _periods = std::move(periods);
    _busiest = 1;
    for (const ProgressReportPeriod &period : _periods)
        _busiest = std::max(_busiest, period.questions);
    endResetModel();
}

// Gathers one row's values under their role names by asking data() for each role. A row out of
// range gives an invalid index, so the keys are still there but their values are invalid.
QVariantMap ComparisonPeriodModel::row(int row) const
{
    QVariantMap values;
    const QModelIndex at = index(row);
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        values.insert(QString::fromUtf8(it.value()), data(at, it.key()));
    return values;
}

ProgressReportPageController::ProgressReportPageController(QObject *parent)
    : PageController(parent)
    , _periods(new ComparisonPeriodModel(this))
    , _repository(std::make_shared<ProgressReportRepository>())
    , _pdf(std::make_shared<ProgressReportPdfService>())
{
}

ProgressReportPageController::~ProgressReportPageController() = default;

// The argument is only stored here and read in start(), so it has to be set before that call.
void ProgressReportPageController::setArgument(const QVariant &argument)
{
    _argument = argument;
    emit argumentChanged();
}

// A generation already running holds its own pointer to the old repository; the new one serves the
// next generation.
void ProgressReportPageController::setRepository(std::shared_ptr<ProgressReportRepository> repository)
{
    _repository = std::move(repository);
}

void ProgressReportPageController::setPdfService(std::shared_ptr<ProgressReportPdfService> service)
{
    _pdf = std::move(service);
}

void ProgressReportPageController::start()
{
    const QDateTime now = Clock::instance().now();
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    // Without a convertible argument both dates stay unset, and each one missing or invalid gets
    // its own default below.
    if (_argument.canConvert<ProgressReportPageArgs>()) {
        const auto args = _argument.value<ProgressReportPageArgs>();
        start = args.start;
        end = args.end;
    }
    // By the calendar: a week with a clock change has as many days as any other.
    _start = start && start->isValid() ? *start : QDateTime(now.date().addDays(-7), QTime(0, 0));
    // The default range runs up to the present moment: at 14:00 on Mar 8 it goes from Mar 1 00:00
    // to Mar 8 14:00.
    _end = end && end->isValid() ? *end : now;
    emit datesChanged();
    generate();
}

void ProgressReportPageController::generate()
{
    reload();
}

// Makes the report for the current range and publishes it. A refused range ends the load normally
// and leaves its text in dateError, while a failed generation ends it with an exception.
QCoro::Task<> ProgressReportPageController::loadPage()
{
    // Calendar days: a start later on the end's own day is a one-day range.
    if (_start.date() > _end.date()) {
        // The report on screen, if any, stays; without one the page shows the dates with the message.
        _dateError = kStartAfterEnd;
        emit stateChanged();
        co_return;
    }
    // The range is valid now, so an earlier refusal must leave the page before the wait begins.
    if (!_dateError.isEmpty()) {
        _dateError.clear();
        emit stateChanged();
    }
    // The load's number is taken before the wait, so that it can be compared afterwards. The local
    // pointer keeps the repository alive until its task ends, even if setRepository() replaces the
    // member meanwhile.
    const int generation = currentLoad();
    const std::shared_ptr<ProgressReportRepository> repository = _repository;
    std::shared_ptr<ProgressReport> report;
    try {
        ProgressReport made = co_await guarded(this, repository->generate(_start, _end));
        report = std::make_shared<ProgressReport>(std::move(made));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        // The failure is only logged here and the report stays null; whether it still matters is
        // decided after the check for a later load.
        qCWarning(lcProgress) << "The progress report could not be generated:" << error.what();
    }
    if (generation != currentLoad())
        co_return; // a later generation runs
    // A null report is published too, which clears the old report and its rows before the error is
    // raised.
    setReport(report);
    if (!report)
        throw StateError(kGenerationFailed);
}

void ProgressReportPageController::setReport(std::shared_ptr<ProgressReport> report)
{
    _report = std::move(report);
    // The rows are replaced before stateChanged() goes out, so a handler of that signal finds
    // texts and rows of the same report.
    _periods->setPeriods(_report ? _report->comparisonPeriods : std::vector<ProgressReportPeriod> {});
    emit stateChanged();
}

void ProgressReportPageController::setStartDay(const QDate &day)
{
    // An invalid day leaves the range untouched and sends no signal.
    if (!day.isValid())
        return;
    _start = QDateTime(day, QTime(0, 0));
    emit datesChanged();
}

void ProgressReportPageController::setEndDay(const QDate &day)
{
    if (!day.isValid())
        return;
    _end = QDateTime(day, QTime(0, 0));
    emit datesChanged();
}

void ProgressReportPageController::pickStartDate()
{
    spawn(runPick(true));
}

void ProgressReportPageController::pickEndDate()
{
    spawn(runPick(false));
}

// Shows the date picker and applies the chosen day to one end of the range. Days travel as ISO
// text in both directions, and today is the last day offered.
QCoro::Task<> ProgressReportPageController::runPick(bool isStart)
{
    const QDate last = Clock::instance().today();
    const QDate initial = (isStart ? _start : _end).date();
    QVariantMap properties {
        { QStringLiteral("title"), isStart ? QStringLiteral("Start date") : QStringLiteral("End date") },
        { QStringLiteral("firstDay"), firstSelectableDay().toString(Qt::ISODate) },
        { QStringLiteral("lastDay"), last.toString(Qt::ISODate) },
        { QStringLiteral("initialDay"), initial.toString(Qt::ISODate) },
    };
    const QVariant picked = co_await guarded(this, DialogService::instance().showForValue(kDatePickerUrl, properties));
    // A result that is no ISO date gives an invalid day, which is how a closed dialog without a
    // choice is told apart.
    const QDate day = QDate::fromString(picked.toString(), Qt::ISODate);
    if (!day.isValid())
        co_return; // cancelled
    if (isStart)
        setStartDay(day);
    else
        setEndDay(day);
}

void ProgressReportPageController::sharePdf()
{
    // Nothing is shared without a report, and the flag is set before the coroutine starts, so a
    // second tap during a running share does nothing. runShare() relies on this check when it
    // copies the report.
    if (!_report || _sharing)
        return;
    _sharing = true;
    emit sharingChanged();
    spawn(runShare());
}

QCoro::Task<> ProgressReportPageController::runShare()
{
    // The service and the report are copied before the wait: a generation that finishes meanwhile
    // replaces _report, but the PDF keeps the figures that were on screen when sharing began.
    const std::shared_ptr<ProgressReportPdfService> service = _pdf;
    const ProgressReport report = *_report;
    QString message;
    try {
        message = co_await guarded(this, service->share(report));
    } catch (const OwnerGone &) {
        throw;
    } catch (const AppError &error) {
        // The message of an AppError is shown to the user as it is; other exceptions get a general
        // sentence, and their details go only to the log.
        message = error.message();
        qCWarning(lcProgress).noquote() << "Sharing the progress report failed:" << message;
    } catch (const std::exception &error) {
        message = QStringLiteral("The progress report could not be shared.");
        qCWarning(lcProgress) << "Sharing the progress report failed:" << error.what();
    }
    // Success and failure both come through here, so the share action becomes available again
    // either way.
    _sharing = false;
    emit sharingChanged();
    MessageService::instance().showPage(message);
}

QString ProgressReportPageController::startText() const
{
    return ReportText::day(_start.date());
}

QString ProgressReportPageController::endText() const
{
    return ReportText::day(_end.date());
}

// False while there is no report as well, so the page needs hasReport to tell the two cases apart.
bool ProgressReportPageController::reportEmpty() const
{
    return _report && _report->isEmpty();
}

QString ProgressReportPageController::dateLabel() const
{
    return _report ? _report->dateLabel() : QString();
}

QString ProgressReportPageController::summaryText() const
{
    if (!_report)
        return {};
    // With 7500 seconds and 42 questions this reads "You studied for 2h 5m and answered 42
    // questions."
    return QStringLiteral("You studied for ") + _report->studyTimeLabel() + QStringLiteral(" and answered ")
        + QString::number(_report->questionsAnswered) + QStringLiteral(" questions.");
}

QString ProgressReportPageController::questionsText() const
{
    return _report ? QString::number(_report->questionsAnswered) : QString();
}

QString ProgressReportPageController::studyTimeText() const
{
    return _report ? _report->studyTimeLabel() : QString();
}

QString ProgressReportPageController::accuracyText() const
{
    return _report ? ReportText::percent(_report->accuracy) : QString();
}

QString ProgressReportPageController::accuracyMovement() const
{
    // The movement is a difference of two percentages, hence points: 62.5 after 58.5 gives "+4.0
    // pts".
    return _report ? ReportText::movement(_report->accuracy - _report->previousAccuracy) : QString();
}

QString ProgressReportPageController::readinessText() const
{
    return _report ? ReportText::percent(_report->readiness) : QString();
}

QString ProgressReportPageController::readinessMovement() const
{
    return _report ? ReportText::movement(_report->readiness - _report->previousReadiness) : QString();
}

QString ProgressReportPageController::readinessPill() const
{
    return _report ? QStringLiteral("Readiness ") + readinessMovement() : QString();
}

bool ProgressReportPageController::readinessRising() const
{
    // The difference is rounded like the printed one, so direction and text agree: -0.04 counts as
    // rising beside "+0.0 pts". No report counts as rising too.
    return !_report || ReportText::round1(_report->readiness - _report->previousReadiness) >= 0;
}

QString ProgressReportPageController::strongestSubject() const
{
    return _report ? _report->strongestSubject : QString();
}

QString ProgressReportPageController::weakestSubject() const
{
    return _report ? _report->weakestSubject : QString();
}

QString ProgressReportPageController::biggestImprovement() const
{
    return _report ? _report->biggestImprovement : QString();
}

QStringList ProgressReportPageController::topicsToFocus() const
{
    return _report ? _report->topicsToFocus : QStringList();
}

QString ProgressReportPageController::comparisonTitle() const
{
    if (!_report)
        return {};
    // The title follows the length of the report's own range, not the dates now chosen: 56 days
    // are still weekly, 57 are monthly.
    return _report->isMonthly() ? QStringLiteral("Monthly comparison") : QStringLiteral("Weekly comparison");
}
