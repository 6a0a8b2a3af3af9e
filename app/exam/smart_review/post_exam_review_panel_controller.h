#pragma once

#include "post_exam_review_summary.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

class ExamController;
class ExamCourse;
Q_MOC_INCLUDE("exam/session/exam_controller.h")

// The smart review of one subject of a marked exam: what cost marks, and five next steps (retry
// the misses, practise the weakest topic, queue the questions for review, ask the coach, read the
// topic's note). Analyses the subject when the view is complete, and again when the subject's
// topics arrive; the exam controller must keep the subject's answers unchanged while the panel
// lives.
class PostExamReviewPanelController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ExamController *controller READ controller WRITE setController NOTIFY inputChanged)
    Q_PROPERTY(int subjectIndex READ subjectIndex WRITE setSubjectIndex NOTIFY inputChanged)

    Q_PROPERTY(QString heroText READ heroText NOTIFY summaryChanged)
    Q_PROPERTY(int wrongCount READ wrongCount NOTIFY summaryChanged)
    Q_PROPERTY(int unattemptedCount READ unattemptedCount NOTIFY summaryChanged)
    Q_PROPERTY(int slowCount READ slowCount NOTIFY summaryChanged)
    Q_PROPERTY(int correctButSlowCount READ correctButSlowCount NOTIFY summaryChanged)
    Q_PROPERTY(int queueCount READ queueCount NOTIFY summaryChanged)
    Q_PROPERTY(int topicCount READ topicCount NOTIFY summaryChanged)
    Q_PROPERTY(int slowThreshold READ slowThreshold NOTIFY summaryChanged)
    // The first 12 chips of each question list ("Q4", or "Q4 . 130s" for the slow lists).
    Q_PROPERTY(QStringList wrongChips READ wrongChips NOTIFY summaryChanged)
    Q_PROPERTY(QStringList unattemptedChips READ unattemptedChips NOTIFY summaryChanged)
    Q_PROPERTY(QStringList slowChips READ slowChips NOTIFY summaryChanged)
    Q_PROPERTY(QStringList correctButSlowChips READ correctButSlowChips NOTIFY summaryChanged)
    // The first 4 topics: { title, lost } with lost as "-3".
    Q_PROPERTY(QVariantList topicRows READ topicRows NOTIFY summaryChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY summaryChanged)
    Q_PROPERTY(bool hasWeakTopic READ hasWeakTopic NOTIFY summaryChanged)
    Q_PROPERTY(bool hasStudyNote READ hasStudyNote NOTIFY summaryChanged)
    // True while the review queue is being written.
    Q_PROPERTY(bool addingToQueue READ addingToQueue NOTIFY addingToQueueChanged)

public:
    static constexpr int maxChips = 12;
    static constexpr int maxTopicRows = 4;

    explicit PostExamReviewPanelController(QObject *parent = nullptr);
    ~PostExamReviewPanelController() override;

    ExamController *controller() const;
    void setController(ExamController *controller);
    int subjectIndex() const { return _subjectIndex; }
    void setSubjectIndex(int index);

    QString heroText() const;
    int wrongCount() const { return int(_summary.wrongQuestions.size()); }
    int unattemptedCount() const { return int(_summary.unattemptedQuestions.size()); }
    int slowCount() const { return int(_summary.slowQuestions.size()); }
    int correctButSlowCount() const { return int(_summary.correctButSlowQuestions.size()); }
    int queueCount() const { return wrongCount() + unattemptedCount() + correctButSlowCount(); }
    int topicCount() const { return int(_summary.topicInsights.size()); }
    int slowThreshold() const { return _summary.slowThresholdSeconds; }
    QStringList wrongChips() const;
    QStringList unattemptedChips() const;
    QStringList slowChips() const;
    QStringList correctButSlowChips() const;
    QVariantList topicRows() const;
    bool canRetry() const { return !_summary.retryQuestions().empty(); }
    bool hasWeakTopic() const;
    bool hasStudyNote() const;
    bool addingToQueue() const { return _addingToQueue; }

    Q_INVOKABLE void retryMissedQuestions();
    Q_INVOKABLE void practiceWeakestTopic();
    Q_INVOKABLE void addToReviewQueue();
    Q_INVOKABLE void askTutor();
    Q_INVOKABLE void readRelatedMaterial();

    void classBegin() override {}
    // Analyses the subject.
    void componentComplete() override;

    // The image path of a study-note image of the topic: the extracted file when present, else the
    // built-in asset.
    static QString studyNoteImagePath(qint64 examContentId, qint64 topicId, const QString &source, const QString &alt);

signals:
    void inputChanged();
    void summaryChanged();
    void addingToQueueChanged();

private:
    const ExamCourse *subject() const;
    std::optional<Topic> weakTopic() const;
    void analyze();
    void setAddingToQueue(bool adding);
    QCoro::Task<void> writeQueue(std::vector<ReviewQuestionInsight> candidates);

    QPointer<ExamController> _controller;
    int _subjectIndex = -1;
    bool _complete = false;
    PostExamReviewSummary _summary;
    bool _addingToQueue = false;
};
