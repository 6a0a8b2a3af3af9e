#pragma once

#include "core/dialogs/dialog_service.h"
#include "test_wait.h"

#include <QDebug>
#include <QSignalSpy>
#include <QTest>

// Whether the dialogs that opened while `opened` (a spy on DialogService::openRequested) watched
// were exactly one, and it has closed with no other opening after it. False (the reason logged)
// otherwise.
inline bool oneDialogOpenedAndClosed(const QSignalSpy &opened)
{
    const DialogService &dialogs = DialogService::instance();
    if (!QTest::qWaitFor([&dialogs] { return dialogs.openCount() == 0; })) {
        qWarning() << dialogs.openCount() << "dialogs stay open";
        return false;
    }
    if (!waitPostedEvents())
        return false;
    if (opened.count() != 1 || dialogs.openCount() != 0) {
        qWarning() << opened.count() << "dialogs opened," << dialogs.openCount() << "stay open";
        return false;
    }
    return true;
}

// Rows of the key that answers a question whose focused button keeps the learner where they were:
// Return on that button, Escape, or the Back key (a second back action). The column is "answerKey".
inline void keepOrDismissKeyRows()
{
    QTest::addColumn<int>("answerKey");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Back") << int(Qt::Key_Back);
}
