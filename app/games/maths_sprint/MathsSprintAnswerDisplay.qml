import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The answer box: the typed answer in large bold type (or the grey "Enter answer"), with a red
// border and the error text under it when there is one.
ColumnLayout {
    id: display
    property string input
    property string errorText
    readonly property bool hasError: errorText.length > 0
    spacing: 6

    Rectangle {
        objectName: "answerBox"
        Layout.fillWidth: true
        implicitHeight: 64
        radius: 12
        color: Theme.semantic.surface
        border.width: display.hasError ? 2 : 1
        border.color: display.hasError ? (Theme.dark ? "#FF8A80" : "#D32F2F") : Theme.outlineVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: display.input.length > 0 ? "Answer: " + display.input : "Enter answer"
        Label {
            objectName: "answerText"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            text: display.input.length > 0 ? display.input : "Enter answer"
            textFormat: Text.PlainText
            font.pixelSize: display.input.length > 0 ? 30 : 20
            font.bold: display.input.length > 0
            color: display.input.length > 0 ? Theme.onSurface : "grey"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Label {
        objectName: "answerError"
        Layout.fillWidth: true
        visible: display.hasError
        text: display.errorText
        textFormat: Text.PlainText
        color: Theme.dark ? "#FF8A80" : "#B71C1C"
        wrapMode: Text.Wrap
    }
}
