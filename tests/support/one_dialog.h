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
