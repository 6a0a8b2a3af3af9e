#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/json/json_types.h"
#include "model/practice/user_performance.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class FileReader;
class PerformanceCardModel;
Q_MOC_INCLUDE("performance_card_model.h")

// The subject performance page of one exam content: the analysis of every listed subject, the
// learner's subjects first, with the overall tally. The page sets the route argument (a
// CoursePerformanceDto); the load starts when the page is complete, and a load whose page has
// gone is dropped. A load that found no answers leaves `empty` true.
class CoursePerformanceController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(qint64 totalAttempts READ totalAttempts NOTIFY stateChanged)
    Q_PROPERTY(qint64 totalCorrect READ totalCorrect NOTIFY stateChanged)
    Q_PROPERTY(qint64 totalQuestions READ totalQuestions NOTIFY stateChanged)
    Q_PROPERTY(QString userSubtitle READ userSubtitle NOTIFY stateChanged)
    Q_PROPERTY(PerformanceCardModel *userCourses READ userCourses CONSTANT)
    Q_PROPERTY(PerformanceCardModel *otherCourses READ otherCourses CONSTANT)

public:
    explicit CoursePerformanceController(QObject *parent = nullptr);
    ~CoursePerformanceController() override;

    static inline const QString kTopicPageRoute = QStringLiteral("/topic-performance-page");

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);
    qint64 examContentId() const { return _examContentId; }

    static inline const QString kLoadFailed =
        QStringLiteral("Your question history is safe. Try loading the analysis again.");

    // The page is on top again: loads again when answers were cleared since the last load.
    Q_INVOKABLE void pageShown();
    // Pushes the topic page of the card's subject (mine: from the learner's grid).
    Q_INVOKABLE void openCourse(bool mine, int row);
    // "View readiness": the readiness check, then the readiness chooser.
    Q_INVOKABLE void viewReadiness();

    bool empty() const { return _empty; }
    qint64 totalAttempts() const { return _total.numOfAttempts; }
    qint64 totalCorrect() const { return _total.numOfCorrectAttempts; }
    qint64 totalQuestions() const { return _total.numOfQuestions; }
    QString userSubtitle() const;
    PerformanceCardModel *userCourses() const { return _userCourses; }
    PerformanceCardModel *otherCourses() const { return _otherCourses; }

signals:
    void argumentChanged();
    void stateChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadFailed; }

private:
    QCoro::Task<void> runViewReadiness();

    QVariant _argument;
    qint64 _examContentId = 0;
    std::shared_ptr<FileReader> _reader;
    bool _empty = false;
    std::vector<Course> _courses;
    IdMap<UserPerformance> _mine;
    IdMap<UserPerformance> _others;
    UserPerformance _total { 0, 0, 0 };
    PerformanceCardModel *_userCourses;
    PerformanceCardModel *_otherCourses;
    int _loadedGeneration = -1;
};
