#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TheoryExamResult;

// The one row of a theory result's assessment table (TopicResultDisplayTheory): the exam's
// duration as a named duration, answered / questions, and the percentage with one decimal.
//     TheoryResultRow { result: theoryResult }   // a QVariant holding a TheoryExamResult
class TheoryResultRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY resultChanged)
    // "45mins", "1hr 30mins", "2hrs"
    Q_PROPERTY(QString timeText READ timeText NOTIFY resultChanged)
    // "3/5"
    Q_PROPERTY(QString attemptsText READ attemptsText NOTIFY resultChanged)
    // "66.7"
    Q_PROPERTY(QString percentText READ percentText NOTIFY resultChanged)

public:
    explicit TheoryResultRow(QObject *parent = nullptr);
    ~TheoryResultRow() override;

    QVariant result() const { return _result; }
    void setResult(const QVariant &result);
    QString courseCode() const { return _courseCode; }
    QString timeText() const { return _timeText; }
    QString attemptsText() const { return _attemptsText; }
    QString percentText() const { return _percentText; }

    // The texts of one theory result.
    struct Texts
    {
        QString courseCode;
        QString time;
        QString attempts;
        QString percent;
    };
    static Texts textsOf(const TheoryExamResult &result);
    // A duration stored in minutes, written as a named duration.
    static QString durationText(qint64 minutes);

signals:
    void resultChanged();

private:
    QVariant _result;
    QString _courseCode;
    QString _timeText;
    QString _attemptsText;
    QString _percentText;
};
