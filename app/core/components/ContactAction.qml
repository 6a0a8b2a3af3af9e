import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One row of ContactDetails: icon, label over value, and a copy button. A tap on the row
// elsewhere calls tapped.
ItemDelegate {
    id: row

    property string iconName
    property string label
    property string value

    signal tapped()

    topPadding: 8
    bottomPadding: 8
    leftPadding: 4
    rightPadding: 4
    Accessible.name: label + " " + value
    // A delegate takes no focus by itself: this one is a control the keys reach.
    focusPolicy: Qt.StrongFocus
    ButtonFocusRing { button: row; inside: true; radius: 10 }
    onClicked: row.tapped()
    background: Rectangle {
        radius: 10
        color: row.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12
        MaterialIcon {
            name: row.iconName
            color: Theme.primary500
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            // Filling the row's width, so that every row's texts and copy button stand in line.
            Label {
                objectName: "contactLabel"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: row.label
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.onSurface
            }
            Label {
                objectName: "contactValue"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: row.value
                textFormat: Text.PlainText
                color: Theme.primary500
            }
        }
        ToolButton {
            objectName: "contactCopy"
            Accessible.name: "Copy " + row.label
            ToolTip.visible: hovered
            ToolTip.text: "Copy " + row.label
            contentItem: MaterialIcon {
                name: "content_copy"
                size: 20
                color: Theme.onSurfaceVariant
            }
            onClicked: Clipboard.copy(row.value)
        }
    }
}
