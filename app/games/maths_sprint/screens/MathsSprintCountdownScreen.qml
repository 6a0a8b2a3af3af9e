import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// "3", "2", "1", "Go!" every 800 ms, then the run starts and the play page takes this page's
// place. Leaving before that disposes the controller: the run never starts.
GamePage {
    id: page
    objectName: "mathsSprintCountdownScreen"
    property var routeArgument
    property MathsSprintController controller: routeArgument ? routeArgument : null
    property bool started: false
    readonly property alias step: countdown.step
    readonly property alias accessibleStep: countdown.accessibleStep

    title: "Maths Sprint"
    maxWidth: 980
    backAction: function() {
        countdown.stop()
        if (page.controller && page.controller.status === MathsSprintController.Countdown)
            page.controller.dispose()
        Router.pop()
    }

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
        Router.replace("/maths-sprint-play", page.controller)
    }

    Component.onCompleted: {
        if (page.controller)
            page.controller.attachPage(page)
        countdown.start()
        page.showStep()
    }
    StackView.onDeactivating: if (!page.started) countdown.stop()
    Component.onDestruction: {
        if (!page.started && page.controller && page.controller.status === MathsSprintController.Countdown)
            page.controller.dispose()
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Get ready..."
            font.pixelSize: 24
            font.bold: true
            color: Theme.onSurfaceVariant
        }
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 260
            implicitHeight: 160
            Label {
                id: stepLabel
                objectName: "countdownStep"
                anchors.centerIn: parent
                text: countdown.step
                textFormat: Text.PlainText
                font.pixelSize: 120
                font.bold: true
                color: countdown.step === "Go!" ? App.partner.accent600 : Theme.primary500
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
