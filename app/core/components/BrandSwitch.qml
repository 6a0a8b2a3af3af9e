import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The brand's switch: a white thumb on a brand-coloured track when on, grey when off. It shows
// value and reports a change through toggledTo; the owner sets value. It is a stop of the keys:
// Space, Return or Enter toggles it, and it rings its keyboard focus (its track replaces the
// style's indicator, and with it the style's own focus).
Switch {
    id: control

    property bool value: false
    signal toggledTo(bool value)

    focusPolicy: Qt.StrongFocus
    checked: value
    Keys.onReturnPressed: (event) => control.pressByKey(event)
    Keys.onEnterPressed: (event) => control.pressByKey(event)
    function pressByKey(event) {
        if (event.isAutoRepeat)
            return
        control.toggle()
        control.toggled()
    }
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
    ButtonFocusRing {
        button: control
        radius: 20
    }
}
