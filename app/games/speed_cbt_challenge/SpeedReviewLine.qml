import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A line of a review card: the label (semi-bold, 105 pixels) beside the value when beside is
// true, else above it.
GridLayout {
    id: line
    property string label
    property string value
    property bool beside: true
    columns: beside ? 2 : 1
    columnSpacing: 8
    rowSpacing: 2
    Label {
        Layout.preferredWidth: line.beside ? 105 : -1
        Layout.fillWidth: !line.beside
        text: line.label
        textFormat: Text.PlainText
        font.weight: Font.DemiBold
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "lineValue"
        Layout.fillWidth: true
        text: line.value
        textFormat: Text.PlainText
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
}
