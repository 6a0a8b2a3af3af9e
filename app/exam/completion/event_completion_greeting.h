#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The greeting of the completion page of an event that hides its results: "Well done, " + the
// learner's username with its first letter upper-cased and the rest lower-cased + "!". A learner
// without a username is greeted with the exam's candidate name, and with "Well done!" when there
// is neither.
class EventCompletionGreeting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString candidateName READ candidateName WRITE setCandidateName NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit EventCompletionGreeting(QObject *parent = nullptr);

    static QString greeting(const QString &username, const QString &candidateName);

    QString candidateName() const { return _candidateName; }
    void setCandidateName(const QString &name);
    // With the active learner's username.
    QString text() const;

signals:
    void textChanged();

private:
    QString _candidateName;
};
