import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A titled card of the home page: overline, title, optional description and its content below.
// A tinted section has a light brand tint behind it.
Rectangle {
    id: section

    property string overline
    property string title
    property string description
    property bool tinted: false
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 40
    radius: 20
    color: tinted ? Qt.tint(Theme.surface, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.12 : 0.06))
                  : Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: section.width - 40
        spacing: 4

        Label {
            objectName: "sectionOverline"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: section.overline
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1.2
            color: Theme.dark ? Theme.primary : Theme.primary500
        }
        Label {
            objectName: "sectionTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: section.title
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            visible: section.description.length > 0
            textFormat: Text.PlainText
            text: section.description
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        Item {
            id: body
            Layout.fillWidth: true
            Layout.topMargin: 12
            implicitHeight: childrenRect.height
        }
    }
}
