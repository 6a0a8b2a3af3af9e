import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The countdown of a running exam: a timer icon and the time left as "HH:MM:SS" in bold. It
// follows its controller's remaining seconds (any object with a remainingText property).
Row {
    id: display
    objectName: "examTimerDisplay"

    property var timerController: null
    property color textColor: Theme.onSurface
    property int pixelSize: 16
    readonly property string text: timerController ? timerController.remainingText : "00:00:00"

    spacing: 5
    Accessible.role: Accessible.StaticText
    Accessible.name: "Time remaining"
    Accessible.description: display.text

    MaterialIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "timer"
        size: 18
        color: display.textColor
    }
    Label {
        objectName: "examTimerText"
        anchors.verticalCenter: parent.verticalCenter
        text: display.text
        textFormat: Text.PlainText
        color: display.textColor
        font.pixelSize: display.pixelSize
        font.bold: true
    }
}
