import QtQuick
import BrightPath.Core

// The page of one home tab by its key: the dashboard, the profile, or the placeholder of a tab
// whose page is not in the program yet.
Item {
    id: view
    property string key: "home"

    Component {
        id: homeTab
        MainPageFragment { controller: HomeShell.homeDashboardController() }
    }
    Component {
        id: profileTab
        UserProfileFragment {}
    }
    Component {
        id: forumTab
        TabPlaceholder { pageName: "ForumPageFragment" }
    }
    // The forum's own view, once community services installed it.
    readonly property url forumView: HomeShell.forumTabView()
    Component {
        id: tutorTab
        TabPlaceholder { pageName: "TutorExamPageFragment" }
    }

    // The teacher-event code entry, once the exam engine installed it.
    readonly property url tutorView: HomeShell.tutorTabView()
    readonly property bool installedView: (view.key === "forum" && view.forumView != "")
                                          || (view.key === "tutor" && view.tutorView != "")

    Loader {
        anchors.fill: parent
        active: view.installedView
        source: !active ? "" : (view.key === "forum" ? view.forumView : view.tutorView)
    }
    Loader {
        anchors.fill: parent
        active: !view.installedView
        sourceComponent: view.key === "profile" ? profileTab
                       : view.key === "forum" ? forumTab
                       : view.key === "tutor" ? tutorTab
                       : homeTab
    }
}
