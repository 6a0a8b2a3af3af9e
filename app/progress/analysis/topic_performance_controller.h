#pragma once

#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/json/json_types.h"
#include "model/practice/user_performance.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class FileReader;
class PerformanceCardModel;
Q_MOC_INCLUDE("performance_card_model.h")

// The topic performance page of one subject: the subject's tally, a card per topic, clearing the
// subject's answer history. The page hands over the TopicPerformancePageArgs it was pushed with
// and calls load() once.
class TopicPerformanceController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(QString title READ title NOTIFY argumentChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY argumentChanged)
    Q_PROPERTY(QString subjectIcon READ subjectIcon NOTIFY argumentChanged)
    // "loading", "error", "empty" or "ready"
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(qint64 attempts READ attempts NOTIFY tallyChanged)
    Q_PROPERTY(qint64 correct READ correct NOTIFY tallyChanged)
    Q_PROPERTY(qint64 questions READ questions NOTIFY tallyChanged)
    Q_PROPERTY(QString topicCountText READ topicCountText NOTIFY stateChanged)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged)
    Q_PROPERTY(PerformanceCardModel *topics READ topics CONSTANT)

public:
    explicit TopicPerformanceController(QObject *parent = nullptr);
    ~TopicPerformanceController() override;

    static inline const QString kReadinessRoute = QStringLiteral("/readiness-by-subject-page");
    static inline const QString kClearFailed = QStringLiteral("The performance history could not be cleared. Please try again.");

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);

    Q_INVOKABLE void load();
    // The page is on top again: loads again when answers were cleared since the last load.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void openTopic(int row);
    Q_INVOKABLE void openReadiness();
    // "Clear history": asks first, then removes the subject's answers and loads the page again.
    Q_INVOKABLE void confirmClearHistory();

    QString title() const;
    QString courseCode() const;
    QString subjectIcon() const;
    QString state() const { return _state; }
    qint64 attempts() const { return _tally.numOfAttempts; }
    qint64 correct() const { return _tally.numOfCorrectAttempts; }
    qint64 questions() const { return _tally.numOfQuestions; }
    QString topicCountText() const;
    bool clearing() const { return _clearing; }
    PerformanceCardModel *topics() const { return _topics; }

signals:
    void argumentChanged();
    void stateChanged();
    void tallyChanged();
    void clearingChanged();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runClear();
    void setState(const QString &state);

    QVariant _argument;
    std::optional<Course> _course;
    UserPerformance _tally { 0, 0, 0 };
    std::shared_ptr<FileReader> _reader;
    QString _state = QStringLiteral("loading");
    std::vector<Topic> _topicList;
    PerformanceCardModel *_topics;
    bool _clearing = false;
    int _request = 0;
    int _loadedGeneration = -1;
    int _createdGeneration = 0;
};
