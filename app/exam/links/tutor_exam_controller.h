#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class Event;

// The "Tutor" tab's event-code lookup: asks the main server for the teacher's event, checks that
// it belongs to the active package, that it can be sat and that the learner has not sat it yet,
// then opens the event's subject choice ("/select-event-courses"). The lookup is the tab's load,
// started by Submit (`loading` while it runs, a press meanwhile does nothing); what the server
// refuses and why an event cannot be sat are messages to the learner, a failure of the lookup
// itself is errorText. Leaving the tab drops the outcome.
class TutorExamController : public PageController
{
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString emptyCodeText = QStringLiteral("Enter the event code from your teacher");
    static inline const QString noPackageText = QStringLiteral("Choose a package first");
    static inline const QString noLearnerText =
        QStringLiteral("Create or select a student profile before starting this event.");
    static inline const QString otherPackageText =
        QStringLiteral("This event is not for the current package, consider switching packages");
    static inline const QString attemptedText = QStringLiteral("You have already attempted this test");
    static inline const QString nothingToTakeText =
        QStringLiteral("This event has no subjects to take. Please ask your teacher.");
    static inline const QString tooShortText =
        QStringLiteral("This event is shorter than a minute and cannot be started.");
    static constexpr int maxMessageLength = 300;

    explicit TutorExamController(QObject *parent = nullptr);

    // Submit (and the code field's done key) with the text as typed.
    Q_INVOKABLE void getEvent(const QString &code);
    // Checks the code and the learner's state, then looks the code up (awaited).
    QCoro::Task<void> lookUp(QString code);

    // Why an event cannot be sat ("" when it can): nothing to take, or shorter than a minute.
    static QString refusalOf(const Event &event);

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return !_code.isEmpty(); }

private:
    // The code of the last lookup, without the blanks around it; "Try again" looks it up again.
    QString _code;
};
