import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Exam

// A saved theory result's ring, 60 across with a stroke of 8: evaluated, filled to the percentage
// with a check in the middle; pending, a ring that keeps spinning with three dots in the middle.
Item {
    id: score
    objectName: "circularScore"

    property real percentage: 0
    property bool evaluated: false
    // Shown in the middle of an evaluated ring instead of the check ("50.0%").
    property string centerText
    readonly property real fraction: Math.max(0, Math.min(1, percentage / 100))
    readonly property color tone: evaluated ? Theme.semantic.success : Theme.semantic.info

    implicitWidth: 60
    implicitHeight: 60
    Accessible.role: Accessible.ProgressBar
    Accessible.name: evaluated ? TheoryResultFormat.oneDecimal(percentage) + " percent" : "Evaluation pending"

    Canvas {
        id: ring
        objectName: "scoreRing"
        visible: score.evaluated
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (width - 8) / 2
            ctx.lineWidth = 8
            ctx.strokeStyle = Qt.rgba(score.tone.r, score.tone.g, score.tone.b, 0.18)
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            if (score.fraction > 0) {
                ctx.strokeStyle = score.tone
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * score.fraction)
                ctx.stroke()
            }
        }
        Connections {
            target: score
            function onFractionChanged() { ring.requestPaint() }
            function onToneChanged() { ring.requestPaint() }
        }
    }
    BusyIndicator {
        objectName: "pendingSpinner"
        visible: !score.evaluated
        running: !score.evaluated
        anchors.fill: parent
        Material.accent: score.tone
    }
    Label {
        objectName: "ringCenterText"
        anchors.centerIn: parent
        visible: score.evaluated && score.centerText.length > 0
        text: score.centerText
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: Math.max(12, score.width / 5)
        color: Theme.onSurface
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: !(score.evaluated && score.centerText.length > 0)
        name: score.evaluated ? "check" : "more_horiz"
        size: 22
        color: score.tone
    }
}
