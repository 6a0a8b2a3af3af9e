import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A card of the promotion row: a picture, a badge, a title, a line of text and a link line in the
// card's accent colour. The whole card is one button: a click, a tap, or Space or Return once Tab
// has reached it (its focus ring drawn on the card's edge).
AbstractButton {
    id: card

    property color accent: Theme.primary500
    property Component picture: null
    property string badge
    property string title
    property string linkText
    property string accessibleName: title

    signal tapped()

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: column.implicitHeight + 40
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    onClicked: card.tapped()

    background: Rectangle {
        radius: 20
        color: card.hovered ? Qt.tint(Theme.surface, Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.08)) : Theme.surface
        border.width: 1
        border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, card.hovered ? 0.6 : 0.35)
    }
    ButtonFocusRing { button: card; inside: true; radius: 20 }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10

        Loader {
            sourceComponent: card.picture
        }
        Label {
            textFormat: Text.PlainText
            text: card.badge
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 1.2
            color: card.accent
        }
        Label {
            objectName: "promotionTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.title
            font.pixelSize: 18
            font.bold: true
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.text
            wrapMode: Text.Wrap
            lineHeight: 1.3
            color: Theme.onSurfaceVariant
        }
        Item {
            Layout.fillHeight: true
        }
        RowLayout {
            spacing: 6
            Label {
                textFormat: Text.PlainText
                text: card.linkText
                font.bold: true
                color: card.accent
            }
            MaterialIcon {
                name: "arrow_forward"
                size: 18
                color: card.accent
            }
        }
    }
}
