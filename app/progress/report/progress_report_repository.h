#pragma once

#include "progress_report.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FileReader;
class Package;

// Computes the progress report of a range of calendar days from the active learner's stored
// question attempts and exam results, next to the as many days just before it. Writes nothing
// and keeps no state besides where it reads titles from.
class ProgressReportRepository
{
public:
    // Where subject and topic titles come from. Each member left empty reads the real source: the
    // app-wide active package, the learner's chosen subjects of it, the stored packages and the
    // content readers.
    struct TitleSources
    {
        std::function<std::shared_ptr<Package>()> activePackage;
        std::function<QCoro::Task<std::vector<std::pair<QString, QString>>>(std::shared_ptr<Package>)> userSubjects;
        std::function<QCoro::Task<std::vector<std::shared_ptr<Package>>>()> allPackages;
        std::function<std::unique_ptr<FileReader>(qint64 examContentId)> makeReader;
    };

    ProgressReportRepository();
    explicit ProgressReportRepository(TitleSources sources);

    // The report of the calendar days of start to those of end (times of day do not count; an end
    // before the start is swapped). A failing attempt or result query fails the task (also "No
    // active user is available."); titles that cannot be read fall back and never fail it.
    QCoro::Task<ProgressReport> generate(QDateTime start, QDateTime end) const;

    // The comparison buckets of a period, without figures: up to eight 7-day weeks from the first
    // day (the last one shorter) for up to 56 days, else up to twelve calendar months, the first
    // from the first day and the last to the last day.
    static std::vector<ProgressReportPeriod> comparisonBuckets(const QDate &firstDay, const QDate &lastDay);

    static constexpr int maxWeeks = 8;
    static constexpr int maxMonths = 12;
    static constexpr int maxFocusTopics = 5;

private:
    TitleSources _sources;
};
