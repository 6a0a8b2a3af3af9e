import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One card of the learning toolkit: the icon in a tinted square, the title, the description cut
// to three lines and a forward arrow, all in one tap target named "<title>. <action label>".
Rectangle {
    id: card

    property string title
    property string description
    property string icon
    property color accent: Theme.primary500
    property string actionLabel

    signal tapped()

    implicitHeight: row.implicitHeight + 32
    radius: 18
    color: hover.hovered ? Qt.tint(Theme.surface, Qt.rgba(accent.r, accent.g, accent.b, 0.08)) : Theme.surface
    border.width: 1
    border.color: hover.hovered ? Qt.rgba(accent.r, accent.g, accent.b, 0.5) : Theme.outlineVariant
    Accessible.role: Accessible.Button
    Accessible.name: title + ". " + actionLabel
    Accessible.onPressAction: card.tapped()

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: card.tapped()
    }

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
                name: card.icon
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
