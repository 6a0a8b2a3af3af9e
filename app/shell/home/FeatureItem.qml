import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One card of the learning toolkit: the icon in a tinted square, the title, the description cut
// to three lines and a forward arrow, all in one button named "<title>. <action label>" that the
// keys reach as well (Tab, then Space or Return), its focus ringed on the card's edge.
AbstractButton {
    id: card

    property string title
    property string description
    property string iconName
    property color accent: Theme.primary500
    property string actionLabel

    signal tapped()

    implicitHeight: row.implicitHeight + 32
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: title + ". " + actionLabel
    onClicked: card.tapped()

    background: Rectangle {
        radius: 18
        color: card.hovered ? Qt.tint(Theme.surface, Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.08)) : Theme.surface
        border.width: 1
        border.color: card.hovered ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.5) : Theme.outlineVariant
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    ButtonFocusRing {
        button: card
        inside: true
        radius: 18
    }

    contentItem: Item {}
    RowLayout {
        id: row
        x: 16
        y: 16
        width: card.width - 32
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 48
            implicitHeight: 48
            radius: 14
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, Theme.dark ? 0.24 : 0.12)
            MaterialIcon {
                anchors.centerIn: parent
                name: card.iconName
                size: 26
                color: card.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "featureTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.title
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                objectName: "featureDescription"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.description
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                lineHeight: 1.25
                color: Theme.onSurfaceVariant
            }
        }
        MaterialIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "arrow_forward"
            size: 22
            color: card.accent
        }
    }
}
