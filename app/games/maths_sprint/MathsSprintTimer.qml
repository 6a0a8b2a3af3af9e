import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The clock chip: a timer icon and label + " " + m:ss, in the success colour, or in the danger
// colour and pulsing while low. A screen reader reads "label, N seconds".
Rectangle {
    id: chip
    property int seconds: 0
    property bool low: false
    property string label: "Time"
    readonly property color tint: low ? (Theme.semantic.danger.a > 0 ? Theme.semantic.danger : Theme.error)
                                      : (Theme.semantic.success.a > 0 ? Theme.semantic.success : Theme.primary)
    readonly property string shownText: label + " " + MathsSprint.formatClock(seconds)

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 36
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.22 : 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)

    Accessible.role: Accessible.StaticText
    Accessible.name: label + ", " + seconds + " seconds"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            name: "timer"
            size: 18
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "timerText"
            text: chip.shownText
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    SequentialAnimation {
        id: pulse
        objectName: "timerPulse"
        running: chip.low && !Theme.reducedMotion
        loops: Animation.Infinite
        NumberAnimation { target: chip; property: "scale"; from: 0.96; to: 1.06; duration: 650; easing.type: Easing.InOutQuad }
        NumberAnimation { target: chip; property: "scale"; from: 1.06; to: 0.96; duration: 650; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) chip.scale = 1
    }
}
