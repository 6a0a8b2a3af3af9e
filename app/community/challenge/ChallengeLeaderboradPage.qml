import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Community

// "list-challenge-leaderboard-page": the ranked results of a challenge event (the route
// argument) in the server's order. A failed refresh keeps the rows on screen.
PlatformLayout {
    id: page
    objectName: "challengeLeaderboradPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: "See top performers in " + pageState.eventTitle
    maxWidth: 760
    actions: refreshAction

    ChallengeLeaderboardController {
        id: pageState
        objectName: "challengeLeaderboardController"
        event: page.routeArgument
    }

    Component {
        id: refreshAction
        ToolButton {
            id: refresh
            objectName: "refreshLeaderboard"
            Accessible.name: "Refresh leaderboard"
            ToolTip.visible: hovered
            ToolTip.text: "Refresh leaderboard"
            contentItem: MaterialIcon {
                name: "refresh"
                color: "white"
                opacity: refresh.enabled ? 1 : 0.5
            }
            Component.onCompleted: {
                const controller = page.controller
                refresh.enabled = Qt.binding(() => !controller.loading)
                refresh.clicked.connect(() => controller.retry())
            }
        }
    }

    readonly property bool holdsEntries: pageState.entries.count > 0
    readonly property bool showsLoading: pageState.loading && !holdsEntries
    readonly property bool showsList: !showsLoading && (pageState.errorText.length === 0 || holdsEntries)

    AsyncStateMessage {
        objectName: "leaderboardLoading"
        anchors.fill: parent
        visible: page.showsLoading
        type: AsyncStateMessage.Type.Loading
        title: "Loading leaderboard"
    }
    AsyncStateMessage {
        objectName: "leaderboardError"
        anchors.fill: parent
        visible: !page.showsLoading && !page.showsList
        type: AsyncStateMessage.Type.Error
        title: "Unable to load leaderboard"
        message: "Check your connection and try again."
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }
    AsyncStateMessage {
        objectName: "leaderboardEmpty"
        anchors.fill: parent
        visible: page.showsList && !page.holdsEntries
        type: AsyncStateMessage.Type.Empty
        title: "No leaderboard entries yet"
        message: "Results will appear after students complete this challenge."
    }

    ListView {
        id: list
        objectName: "leaderboardList"
        anchors.fill: parent
        visible: page.showsList && page.holdsEntries
        clip: true
        spacing: 8
        model: pageState.entries
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: LeaderboardRow {
            width: ListView.view.width
        }
    }
}
