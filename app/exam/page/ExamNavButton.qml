import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A round button of the exam page's navigation bar: an icon, its label as tooltip and spoken
// name; Space, Enter and Return press it.
RoundButton {
    id: button
    property string iconName
    property string label

    implicitWidth: 52
    implicitHeight: 52
    focusPolicy: Qt.StrongFocus
    Material.background: Theme.primary500
    Material.elevation: 2
    Accessible.name: label
    ToolTip.visible: (hovered || visualFocus) && label.length > 0
    ToolTip.text: label
    ToolTip.delay: 400

    contentItem: MaterialIcon {
        name: button.iconName
        color: "white"
        size: 26
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
