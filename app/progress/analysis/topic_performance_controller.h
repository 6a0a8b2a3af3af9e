#pragma once

#include "core/state/page_controller.h"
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
// subject's answer history. The page hands over the TopicPerformancePageArgs it was pushed with;
// the load starts when the page is complete. A load that found no topics leaves `empty` true.
class TopicPerformanceController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(QString title READ title NOTIFY argumentChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY argumentChanged)
    Q_PROPERTY(QString subjectIcon READ subjectIcon NOTIFY argumentChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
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
    static inline const QString kLoadFailed =
        QStringLiteral("Your question history is safe. Try loading this subject again.");
    static inline const QString kClearFailed =
        QStringLiteral("The performance history could not be cleared. Please try again.");

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);

    // The page is on top again: loads again when answers were cleared since the last load.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void openTopic(int row);
    Q_INVOKABLE void openReadiness();
    // "Clear history": asks first, then removes the subject's answers and loads the page again.
    Q_INVOKABLE void confirmClearHistory();

    QString title() const;
    QString courseCode() const;
    QString subjectIcon() const;
    bool empty() const { return _empty; }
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

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadFailed; }

private:
    QCoro::Task<void> runClear();

    QVariant _argument;
    std::optional<Course> _course;
    UserPerformance _tally { 0, 0, 0 };
    std::shared_ptr<FileReader> _reader;
    bool _empty = false;
    std::vector<Topic> _topicList;
    PerformanceCardModel *_topics;
    bool _clearing = false;
    int _loadedGeneration = -1;
    int _createdGeneration = 0;
};
