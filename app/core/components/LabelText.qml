import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One row: a bold label and its value.
Row {
    id: root
    property string label
    property string value
    spacing: 5

    Label {
        text: root.label
        textFormat: Text.PlainText
        font.bold: true
        color: Theme.onSurface
    }
    Label {
        text: root.value
        textFormat: Text.PlainText
        color: Theme.onSurface
    }
}
