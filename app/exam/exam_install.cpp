#include "exam_install.h"

#include "core/home/side_drawer_menu.h"
#include "core/home/study_destinations.h"
#include "core/routes/router.h"
#include "exam/links/exam_deep_link_service.h"

#include <QUrl>

void installExam()
{
    // The home shell's Tutor tab: the teacher-event code entry.
    StudyDestinations::setTutorTab(QUrl(QStringLiteral("qrc:/BrightPath/Exam/links/TutorExamPageFragment.qml")));
    // Exam links: the service listens before the start-up's other steps (this start's own link
    // waits in the stream until then) and delivers through the root navigator once it holds a page.
    ExamDeepLinkService &links = ExamDeepLinkService::instance();
    links.initialize();
    links.attachNavigator(Router::instance());
    // The side drawer's "Theory Results History".
    SideDrawerMenu::setOpener(QStringLiteral("ListTheorySavedResult"), [](qint64) {
        Router::instance()->pushPage(QUrl(QStringLiteral("qrc:/BrightPath/Exam/theory/ListTheorySavedResult.qml")));
    });
}
