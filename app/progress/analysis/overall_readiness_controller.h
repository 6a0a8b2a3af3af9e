#pragma once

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
// tallies and the means. The page sets examContentId and calls load() once.
class OverallReadinessController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 examContentId READ examContentId WRITE setExamContentId NOTIFY examContentIdChanged)
    // "loading", "error", "empty" or "ready"
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(double accuracy READ accuracy NOTIFY stateChanged)
    Q_PROPERTY(double coverage READ coverage NOTIFY stateChanged)
    Q_PROPERTY(qint64 attempts READ attempts NOTIFY stateChanged)
    Q_PROPERTY(PerformanceCardModel *subjects READ subjects CONSTANT)

public:
    explicit OverallReadinessController(QObject *parent = nullptr);

    qint64 examContentId() const { return _examContentId; }
    void setExamContentId(qint64 id);

    Q_INVOKABLE void load();

    QString state() const { return _state; }
    double accuracy() const { return _figures.accuracy; }
    double coverage() const { return _figures.coverage; }
    qint64 attempts() const { return _figures.attempts; }
    PerformanceCardModel *subjects() const { return _subjects; }

signals:
    void examContentIdChanged();
    void stateChanged();

private:
    QCoro::Task<void> runLoad();
    void setState(const QString &state);

    qint64 _examContentId = 0;
    QString _state = QStringLiteral("loading");
    OverallReadinessFigures _figures;
    PerformanceCardModel *_subjects;
    int _request = 0;
};
