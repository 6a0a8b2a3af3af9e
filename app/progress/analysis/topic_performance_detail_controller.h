#pragma once

#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/practice/user_performance.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

// The detail page of one topic ("topic-performance-detail-page", a CourseTopicPerformance): the
// topic's tally, retaking the missed questions and clearing the topic's history. After a clear
// the tally is read again from what is stored.
class TopicPerformanceDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(QString title READ title NOTIFY argumentChanged)
    Q_PROPERTY(QString topicTitle READ topicTitle NOTIFY argumentChanged)
    Q_PROPERTY(qint64 attempts READ attempts NOTIFY tallyChanged)
    Q_PROPERTY(qint64 correct READ correct NOTIFY tallyChanged)
    Q_PROPERTY(qint64 questions READ questions NOTIFY tallyChanged)
    Q_PROPERTY(bool retaking READ retaking NOTIFY retakingChanged)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged)

public:
    explicit TopicPerformanceDetailController(QObject *parent = nullptr);

    static inline const QString kNothingToRetake = QStringLiteral("There are no failed questions to retake");
    static inline const QString kRetakeFailed =
        QStringLiteral("Your missed questions could not be loaded. Please try again.");
    static inline const QString kClearFailed =
        QStringLiteral("The performance history could not be cleared. Please try again.");

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);

    // "Retake missed questions": the learner's wrong answers of the topic, then the retake page.
    Q_INVOKABLE void retake();
    // "Clear history": asks first, then removes the topic's answers and reads the tally again.
    Q_INVOKABLE void confirmClearHistory();

    QString title() const;
    QString topicTitle() const { return _topic ? _topic->title : QString(); }
    qint64 attempts() const { return _tally.numOfAttempts; }
    qint64 correct() const { return _tally.numOfCorrectAttempts; }
    qint64 questions() const { return _tally.numOfQuestions; }
    bool retaking() const { return _retaking; }
    bool clearing() const { return _clearing; }

signals:
    void argumentChanged();
    void tallyChanged();
    void retakingChanged();
    void clearingChanged();

private:
    QCoro::Task<void> runRetake();
    QCoro::Task<void> runClear();
    void setRetaking(bool retaking);

    QVariant _argument;
    std::optional<Course> _course;
    std::optional<Topic> _topic;
    UserPerformance _tally { 0, 0, 0 };
    bool _retaking = false;
    bool _clearing = false;
};
