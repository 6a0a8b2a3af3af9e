import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The clock chip of the Speed CBT Challenge: a timer icon and the time left as m:ss. Danger colour
// and a pulse with 10 seconds or fewer left; otherwise the success colour while more than 0.3 of
// the time is left, else the warning colour. A screen reader reads "N seconds remaining".
Rectangle {
    id: chip
    property int remainingSeconds: 0
    property int totalSeconds: 0
    readonly property bool low: remainingSeconds <= 10
    readonly property bool plenty: remainingSeconds > 0.3 * totalSeconds
    readonly property color tint: low ? (Theme.semantic.danger.a > 0 ? Theme.semantic.danger : Theme.error)
                                      : plenty ? (Theme.semantic.success.a > 0 ? Theme.semantic.success : Theme.primary)
                                               : (Theme.semantic.warning.a > 0 ? Theme.semantic.warning : Theme.tertiary)

    // Its width with the clock at two-digit minutes, each digit a zero (the widest in the theme's
    // typeface): a row of chips (CentredFlow) keeps its lines while the clock runs down from 20:00.
    readonly property real reservedWidth: Math.ceil(20 + icon.width + row.spacing + widestClock.advanceWidth)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 36
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.22 : 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)

    Accessible.role: Accessible.StaticText
    Accessible.name: remainingSeconds + " seconds remaining"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            id: icon
            name: "timer"
            size: 18
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: clock
            objectName: "timerText"
            text: SpeedChallenge.formatClock(chip.remainingSeconds)
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    TextMetrics {
        id: widestClock
        font: clock.font
        text: "00:00"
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
