import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// "Get ready..." and "3", "2", "1", "Go!" every 800 ms on the brand colour, then the run starts
// and the play page takes this page's place. Leaving before that (Escape) disposes the
// controller: the run never starts.
Page {
    id: page
    objectName: "speedChallengeCountdownScreen"
    property var routeArgument
    property SpeedChallengeController controller: routeArgument ? routeArgument : null
    property bool started: false
    readonly property alias step: countdown.step
    readonly property alias accessibleStep: countdown.accessibleStep

    focus: true
    background: Rectangle { color: Theme.primary500 }

    function leave() {
        countdown.stop()
        if (page.controller && page.controller.status === SpeedChallengeController.Countdown)
            page.controller.dispose()
        Router.pop()
    }
    Keys.onEscapePressed: event => { event.accepted = true; if (!event.isAutoRepeat) page.leave() }
    Keys.onBackPressed: event => { event.accepted = true; if (!event.isAutoRepeat) page.leave() }

    GameCountdown {
        id: countdown
        onStepChanged: page.showStep()
        onFinished: page.begin()
    }

    function showStep() {
        if (Theme.reducedMotion) {
            stepLabel.opacity = 1
            stepLabel.scale = 1
            return
        }
        grow.restart()
    }
    function begin() {
        if (page.started || !page.controller)
            return
        page.started = true
        page.controller.startPlaying()
        Router.replace("/speed-challenge-play", page.controller)
    }

    Component.onCompleted: {
        if (page.controller)
            page.controller.attachPage(page)
        page.forceActiveFocus()
        countdown.start()
        page.showStep()
    }
    StackView.onActivated: page.forceActiveFocus()
    StackView.onDeactivating: if (!page.started) countdown.stop()
    Component.onDestruction: {
        if (!page.started && page.controller && page.controller.status === SpeedChallengeController.Countdown)
            page.controller.dispose()
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24
        Label {
            objectName: "getReady"
            Layout.alignment: Qt.AlignHCenter
            text: "Get ready..."
            font.pixelSize: 26
            font.bold: true
            color: "white"
        }
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 320
            implicitHeight: 180
            Label {
                id: stepLabel
                objectName: "countdownStep"
                anchors.centerIn: parent
                text: countdown.step
                textFormat: Text.PlainText
                font.pixelSize: 132
                font.bold: true
                color: "white"
                Accessible.role: Accessible.StaticText
                Accessible.name: countdown.accessibleStep
            }
        }
    }

    ParallelAnimation {
        id: grow
        NumberAnimation { target: stepLabel; property: "opacity"; from: 0; to: 1; duration: 700; easing.type: Easing.OutCubic }
        NumberAnimation { target: stepLabel; property: "scale"; from: 0.6; to: 1; duration: 700; easing.type: Easing.OutBack }
    }
}
