#include "exam_install.h"

#include "core/home/side_drawer_menu.h"
#include "core/routes/router.h"

#include <QUrl>

void installExam()
{
    // The exam engine declares its own hooks (the mistake-review queue); the exam links and
    // pending-exam launch action come with their pages.

    // The side drawer's "Theory Results History".
    SideDrawerMenu::setOpener(QStringLiteral("ListTheorySavedResult"), [](qint64) {
        Router::instance()->pushPage(QUrl(QStringLiteral("qrc:/BrightPath/Exam/theory/ListTheorySavedResult.qml")));
    });
}
