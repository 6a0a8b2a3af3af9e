import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One segment of the mode switch: an icon with its tooltip, filled when selected.
Button {
    id: segment
    property string tip
    property string iconName
    property bool selected: false

    focusPolicy: Qt.StrongFocus
    flat: !selected
    highlighted: selected
    leftPadding: 14
    rightPadding: 14
    Accessible.name: tip
    ToolTip.visible: hovered || activeFocus
    ToolTip.text: tip
    contentItem: MaterialIcon {
        name: segment.iconName
        color: segment.selected ? "white" : Theme.onSurface
        size: 20
    }
}
