import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One end of the report's range: its label over the chosen day; a click opens the date picker.
Button {
    id: dateButton
    property string label
    property string dateText
    flat: true
    hoverEnabled: true
    Accessible.name: label + " " + dateText
    padding: 12
    ButtonFocusRing { button: dateButton; radius: 14 }
    background: Rectangle {
        radius: 12
        color: dateButton.hovered ? (Theme.dark ? "#33FFFFFF" : "#0F000000") : "transparent"
        border.width: 1
        border.color: Theme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 10
        MaterialIcon { name: "calendar_today"; size: 20; color: Theme.primary500 }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Label { text: dateButton.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurfaceVariant }
            Label {
                text: dateButton.dateText
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.onSurface
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
