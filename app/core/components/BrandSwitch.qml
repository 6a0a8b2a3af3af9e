import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The brand's switch: a white thumb on a brand-coloured track when on, grey when off. It shows
// value and reports a change through toggledTo; the owner sets value.
Switch {
    id: control

    property bool value: false
    signal toggledTo(bool value)

    checked: value
    onToggled: {
        const now = checked
        checked = Qt.binding(function() { return control.value })
        control.toggledTo(now)
    }

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? Theme.primary500 : "#BDBDBD"
        border.width: 2
        border.color: control.checked ? Theme.primary500 : "#9E9E9E"

        Rectangle {
            width: 24
            height: 24
            radius: 12
            y: 4
            x: control.checked ? parent.width - width - 4 : 4
            color: "white"
            Behavior on x {
                NumberAnimation { duration: Theme.reducedMotion ? 0 : 120 }
            }
        }
    }
}
