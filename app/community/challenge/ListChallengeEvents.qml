import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Community

// "list-challenge-events": the challenge events of the active package, each card's status worked
// out against the server's time of the answer. A failed refresh keeps the cards on screen.
PlatformLayout {
    id: page
    objectName: "listChallengeEvents"

    property string routeName
    property string pageName
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: "Join live challenges or review completed leaderboards"
    maxWidth: 960
    actions: refreshAction

    ChallengeEventsController {
        id: pageState
        objectName: "challengeEventsController"
    }

    Component {
        id: refreshAction
        ToolButton {
            id: refresh
            objectName: "refreshChallenges"
            Accessible.name: "Refresh challenges"
            ToolTip.visible: hovered
            ToolTip.text: "Refresh challenges"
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

    readonly property bool holdsEvents: pageState.events.count > 0
    readonly property bool showsLoading: pageState.loading && !holdsEvents
    readonly property bool showsList: !showsLoading && (pageState.errorText.length === 0 || holdsEvents)

    AsyncStateMessage {
        objectName: "challengesLoading"
        anchors.fill: parent
        visible: page.showsLoading
        type: AsyncStateMessage.Type.Loading
        title: "Loading challenges"
    }
    AsyncStateMessage {
        objectName: "challengesError"
        anchors.fill: parent
        visible: !page.showsLoading && !page.showsList
        type: AsyncStateMessage.Type.Error
        title: "Unable to load challenges"
        message: "Check your connection and try again."
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }
    AsyncStateMessage {
        objectName: "challengesEmpty"
        anchors.fill: parent
        visible: page.showsList && !page.holdsEvents
        type: AsyncStateMessage.Type.Empty
        title: "No challenges available"
        message: "New challenge events will appear here when they are scheduled."
    }

    ListView {
        id: list
        objectName: "challengeEventsList"
        anchors.fill: parent
        visible: page.showsList && page.holdsEvents
        clip: true
        spacing: 12
        model: pageState.events
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: SideScrollBar { scrolled: list }

        delegate: ChallengeEventCard {
            width: ListView.view.width
            onActivated: (row) => page.controller.open(row)
        }
    }
}
