import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One contact row: the icon in a circle, the label in bold over the value (two lines at most), a
// copy button and an "open" mark. A tap on the row runs its action.
ItemDelegate {
    id: slab

    property string label
    property string value
    property string iconName

    signal activated()

    padding: 14
    hoverEnabled: true
    Accessible.name: label + " " + value
    // A delegate takes no focus by itself: this one is a control the keys reach.
    focusPolicy: Qt.StrongFocus
    ButtonFocusRing { button: slab; inside: true; radius: Theme.cardRadius }
    background: Rectangle {
        radius: Theme.cardRadius
        color: slab.hovered ? Qt.tint(Theme.cardColor, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06))
                            : Theme.cardColor
        border.color: Theme.cardBorder
    }
    onClicked: slab.activated()

    contentItem: RowLayout {
        spacing: 14
        Rectangle {
            implicitWidth: 42
            implicitHeight: 42
            radius: 21
            color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.25 : 0.12)
            MaterialIcon {
                anchors.centerIn: parent
                name: slab.iconName
                size: 22
                color: Theme.primary500
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: slab.label
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                objectName: "contactValue"
                Layout.fillWidth: true
                text: slab.value
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "contactCopy"
            Accessible.name: "Copy " + slab.label
            ToolTip.visible: hovered
            ToolTip.text: "Copy " + slab.label
            contentItem: MaterialIcon {
                name: "content_copy"
                size: 20
                color: Theme.onSurfaceVariant
            }
            onClicked: Clipboard.copy(slab.value)
        }
        MaterialIcon {
            name: "open_in_new"
            size: 20
            color: Theme.primary500
        }
    }
}
