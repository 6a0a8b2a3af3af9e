#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/practice/user_performance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

class PerformanceCardModel;
Q_MOC_INCLUDE("performance_card_model.h")

// One chosen subject of the overall readiness page with its tally.
struct ReadinessSubjectData
{
    Course course;
    UserPerformance performance;
};

// The page's figures over the chosen subjects: mean accuracy and mean coverage (the coverage
// unclamped, so a subject above 100 counts as it is), and all their answers.
struct OverallReadinessFigures
{
    double accuracy = 0;
    double coverage = 0;
    qint64 attempts = 0;
};
OverallReadinessFigures overallReadiness(const std::vector<ReadinessSubjectData> &subjects);

// The overall readiness page of one exam content: the learner's chosen subjects with their
// tallies and the means. The page sets examContentId; the load starts when the page is complete.
// A load that found no chosen subject with answers leaves `empty` true.
class OverallReadinessController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 examContentId READ examContentId WRITE setExamContentId NOTIFY examContentIdChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(double accuracy READ accuracy NOTIFY stateChanged)
    Q_PROPERTY(double coverage READ coverage NOTIFY stateChanged)
    Q_PROPERTY(qint64 attempts READ attempts NOTIFY stateChanged)
    Q_PROPERTY(PerformanceCardModel *subjects READ subjects CONSTANT)

public:
    explicit OverallReadinessController(QObject *parent = nullptr);

    qint64 examContentId() const { return _examContentId; }
    void setExamContentId(qint64 id);

    static inline const QString kLoadFailed =
        QStringLiteral("Your practice history is safe. Try calculating your readiness again.");

    bool empty() const { return _empty; }
    double accuracy() const { return _figures.accuracy; }
    double coverage() const { return _figures.coverage; }
    qint64 attempts() const { return _figures.attempts; }
    PerformanceCardModel *subjects() const { return _subjects; }

signals:
    void examContentIdChanged();
    void stateChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadFailed; }

private:
    qint64 _examContentId = 0;
    bool _empty = false;
    OverallReadinessFigures _figures;
    PerformanceCardModel *_subjects;
};
