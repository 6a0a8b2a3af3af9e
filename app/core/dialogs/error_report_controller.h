#pragma once

#include "core/state/app_state.h"
#include "model/json/json_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class ExamCourse;
class Question;

// The state of the error-report dialog for one question. A question of a paper of the installed
// content (course-session id 1 or more) is commented on at the content server; any other goes
// to the main server as an error report. The contact details come from the active learner.
class ErrorReportController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(int dialogId MEMBER _dialogId NOTIFY questionChanged)
    Q_PROPERTY(QString courseCode MEMBER _courseCode NOTIFY questionChanged)
    // The paper's session text; null without a paper.
    Q_PROPERTY(QVariant session MEMBER _session NOTIFY questionChanged)
    // Whole numbers (a double for QML).
    Q_PROPERTY(double questionId READ questionId WRITE setQuestionId NOTIFY questionChanged)
    Q_PROPERTY(double courseSessionId READ courseSessionId WRITE setCourseSessionId NOTIFY questionChanged)
    Q_PROPERTY(double questionNo READ questionNo WRITE setQuestionNo NOTIFY questionChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    // While the comment or the report is being sent (the dialog loads nothing: the form is there
    // at once).
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    explicit ErrorReportController(QObject *parent = nullptr);

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    QString comment() const { return _comment; }
    void setComment(const QString &comment);
    bool sending() const { return _sending; }
    double questionId() const { return double(_questionId); }
    void setQuestionId(double id)
    {
        _questionId = qint64(id);
        emit questionChanged();
    }
    double courseSessionId() const { return double(_courseSessionId); }
    void setCourseSessionId(double id)
    {
        _courseSessionId = qint64(id);
        emit questionChanged();
    }
    double questionNo() const { return double(_questionNo); }
    void setQuestionNo(double number)
    {
        _questionNo = qint64(number);
        emit questionChanged();
    }

    // The dialog's properties for a question shown in an exam subject.
    static QVariantMap propertiesFor(const ExamCourse &examCourse, const Question &question);
    // Opens the dialog for the question.
    static void show(const ExamCourse &examCourse, const Question &question);

    // Sends the comment or the report; a press while a request runs does nothing.
    Q_INVOKABLE void submit();
    QCoro::Task<void> send();

signals:
    void appStateChanged();
    void questionChanged();
    void commentChanged();
    void sendingChanged();

private:
    AppState &appState() const;
    // POSTs the report; shows the server's message and closes the dialog when it was taken, else
    // shows the failure.
    QCoro::Task<void> report(Json body);
    void setSending(bool sending);
    void closeDialog();

    QPointer<AppState> _appState;
    int _dialogId = -1;
    QString _courseCode;
    QVariant _session;
    qint64 _questionId = 0;
    qint64 _courseSessionId = 0;
    qint64 _questionNo = 0;
    QString _comment;
    bool _sending = false;
};
