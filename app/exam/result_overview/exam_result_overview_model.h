#pragma once

#include "result_hero.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Exam;

// The result overview of a scored exam: the hero's figures and one row per subject, in the
// exam's subject order (course code, the truncated percentage, the counts, and whether the
// tutor lets the learner into the subject's details). An exam without a result shows nothing
// but "Results must be calculated before display".
class ExamResultOverviewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The exam (a std::shared_ptr<Exam>).
    Q_PROPERTY(QVariant exam READ exam WRITE setExam NOTIFY examChanged)
    Q_PROPERTY(bool scored READ scored NOTIFY examChanged)
    // What shows instead of the result while the exam has none ("" once it is scored). Nothing is
    // loaded here: the exam comes with its result.
    Q_PROPERTY(QString unscoredText READ unscoredText NOTIFY examChanged)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY examChanged)
    Q_PROPERTY(QString averageLine READ averageLine NOTIFY examChanged)
    Q_PROPERTY(QString band READ band NOTIFY examChanged)
    Q_PROPERTY(bool successAccent READ successAccent NOTIFY examChanged)
    Q_PROPERTY(double progress READ progress NOTIFY examChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY examChanged)
    Q_PROPERTY(bool detailsAllowed READ detailsAllowed NOTIFY examChanged)

public:
    enum Role {
        CourseCodeRole = Qt::UserRole + 1,
        PercentTextRole, // "66%"
        CountsTextRole,  // "25 correct • 30 attempted • 40 questions"
        DetailsAllowedRole,
        AccessibleTextRole,
    };

    static inline const QString notScoredText = QStringLiteral("Results must be calculated before display");

    explicit ExamResultOverviewModel(QObject *parent = nullptr);

    QVariant exam() const;
    void setExam(const QVariant &exam);
    void setExam(std::shared_ptr<Exam> exam);

    bool scored() const;
    QString unscoredText() const { return scored() ? QString() : notScoredText; }
    QString scoreText() const { return scored() ? _hero.scoreText() : QString(); }
    QString averageLine() const { return scored() ? _hero.averageLine() : QString(); }
    QString band() const { return _hero.band; }
    bool successAccent() const { return _hero.successAccent; }
    double progress() const { return scored() ? _hero.progress() : 0; }
    QString accessibleLabel() const { return scored() ? _hero.accessibleLabel() : QString(); }
    bool detailsAllowed() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "/subject-result-details-page" for the subject of the row, when the tutor allows it.
    Q_INVOKABLE bool openSubject(int row);
    Q_INVOKABLE void openStudyCoach();

signals:
    void examChanged();

private:
    std::shared_ptr<Exam> _exam;
    ResultHero _hero;
};
