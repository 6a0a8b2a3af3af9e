import QtQuick
import QtQuick.Controls
import BrightPath.Core

// An icon button of the Word Challenge's app bar, with its tooltip as its name.
ToolButton {
    id: button
    property string tip
    property string iconName

    focusPolicy: Qt.StrongFocus
    Accessible.name: tip
    ToolTip.visible: hovered || activeFocus
    ToolTip.text: tip
    contentItem: MaterialIcon { name: button.iconName; color: "white"; opacity: button.enabled ? 1 : 0.5 }
}
