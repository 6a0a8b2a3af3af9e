import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The bar under a preparation page: its one action at the right (280 wide from a bar width of
// 760, else the full width), a spinner and no presses while loading.
Rectangle {
    id: bar
    property string label
    property string iconName
    property bool isLoading: false
    property string hint
    property bool actionEnabled: true
    property alias button: action
    signal pressed()

    implicitHeight: column.implicitHeight + 24
    color: Theme.semantic.background

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
    ColumnLayout {
        id: column
        x: 0
        y: 12
        width: bar.width
        spacing: 6
        Label {
            objectName: "actionHint"
            visible: bar.hint.length > 0
            Layout.alignment: Qt.AlignRight
            text: bar.hint
            textFormat: Text.PlainText
            color: Theme.error
        }
        BrandElevatedButton {
            id: action
            objectName: "startExamButton"
            Layout.alignment: Qt.AlignRight
            Layout.fillWidth: bar.width < 760
            Layout.preferredWidth: bar.width >= 760 ? 280 : -1
            label: bar.label
            iconName: bar.iconName
            isLoading: bar.isLoading
            enabled: !bar.isLoading && bar.actionEnabled
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: bar.pressed()
        }
    }
}
