#pragma once

#include "core/state/page_controller.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

class Exam;
class ExamCourse;
class ExamCourseResult;
struct SubjectResultDetailArgs;

// What the subject result detail shows of one subject of a marked exam (the route argument, a
// QVariant holding SubjectResultDetailArgs): the score card's figures and band, and whether the
// subject has topic results. The subject's result is the exam result's entry of that subject.
class SubjectResultDetail : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY changed)
    Q_PROPERTY(int courseId READ courseIdForQml NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    // "66.65", "0.0"
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // "Poor", "Good" or "Excellent"
    Q_PROPERTY(QString band READ band NOTIFY changed)
    Q_PROPERTY(QColor bandColor READ bandColor NOTIFY changed)
    Q_PROPERTY(int total READ totalForQml NOTIFY changed)
    Q_PROPERTY(int attempted READ attemptedForQml NOTIFY changed)
    Q_PROPERTY(int correct READ correctForQml NOTIFY changed)
    // "Time spent: 2mins 5secs"
    Q_PROPERTY(QString timeSpentText READ timeSpentText NOTIFY changed)
    Q_PROPERTY(bool hasTopics READ hasTopics NOTIFY changed)

public:
    explicit SubjectResultDetail(QObject *parent = nullptr);
    ~SubjectResultDetail() override;

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);

    bool valid() const { return _result != nullptr; }
    QString courseCode() const;
    qint64 courseId() const;
    double percent() const;
    QString percentText() const;
    QString band() const { return bandOf(percent()); }
    QColor bandColor() const;
    qint64 total() const;
    qint64 attempted() const;
    qint64 correct() const;
    QString timeSpentText() const;
    bool hasTopics() const;
    // QML numbers: ids and counts stay well inside int.
    int courseIdForQml() const { return int(courseId()); }
    int totalForQml() const { return int(total()); }
    int attemptedForQml() const { return int(attempted()); }
    int correctForQml() const { return int(correct()); }

    // The band of a percentage, from its unrounded value.
    static QString bandOf(double percent);
    // The route argument held by a QVariant, or none.
    static const SubjectResultDetailArgs *argsIn(const QVariant &argument);
    // The exam result's entry of the subject: the one marked on the subject's own answers, else
    // the first of its subject and paper.
    static const ExamCourseResult *resultOf(const Exam &exam, const ExamCourse &subject);

signals:
    void changed();

private:
    QVariant _argument;
    const ExamCourseResult *_result = nullptr;
};

// The rows of the topic table of one subject result ("Topic", "Time", "Score", "Percent (%)"
// first): one per topic result, in the order of the result's map, each titled by the subject's
// topic of that id. The topics are read once, when the view is complete (the view's load); a
// list that cannot be read counts as empty, so its load does not fail.
class TopicResultTable : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    // Lists of four texts; the header first.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    static inline const QString unknownTopicText = QStringLiteral("Untitled topic");

    explicit TopicResultTable(QObject *parent = nullptr);
    ~TopicResultTable() override;

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);
    QVariantList rows() const { return _rows; }

    // correct / questions (1 when 0) x 100, unrounded, in the shortest form ("66.66666666666666").
    static QString percentText(qint64 correct, qint64 questions);

signals:
    void argumentChanged();
    void rowsChanged();

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override;

private:
    QVariant _argument;
    QVariantList _rows;
};
