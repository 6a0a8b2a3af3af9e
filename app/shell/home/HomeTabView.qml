import QtQuick
import BrightPath.Core
import BrightPath.Community
import BrightPath.Exam
import BrightPath.Shell

// The page of one home tab by its key: the dashboard, the profile, the forum or the
// teacher-event code entry.
Item {
    id: view
    property string key: "home"

    Component {
        id: homeTab
        MainPage { controller: HomeShell.homeDashboardController() }
    }
    Component {
        id: profileTab
        UserProfileTab {}
    }
    Component {
        id: forumTab
        ForumThreadList {}
    }
    Component {
        id: tutorTab
        TutorExamTab {}
    }

    Loader {
        anchors.fill: parent
        sourceComponent: view.key === "profile" ? profileTab
                       : view.key === "forum" ? forumTab
                       : view.key === "tutor" ? tutorTab
                       : homeTab
    }
}
