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

    Loader {
        anchors.fill: parent
        active: view.key === "forum" && view.forumView != ""
        source: active ? view.forumView : ""
    }
    Loader {
        anchors.fill: parent
        active: !(view.key === "forum" && view.forumView != "")
        sourceComponent: view.key === "profile" ? profileTab
                       : view.key === "forum" ? forumTab
                       : view.key === "tutor" ? tutorTab
                       : homeTab
    }
}
