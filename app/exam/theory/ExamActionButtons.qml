import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The bar under a theory question: Back, the submit button ("Submit exam", or "View result" in
// review) and Next. From 360 wide the three share one row; narrower, Back and Next share a row
// with the submit button under them.
Rectangle {
    id: bar
    objectName: "examActionButtons"

    property bool review: false
    signal previous()
    signal next()
    signal submit()

    readonly property bool oneRow: width >= 360
    implicitHeight: grid.implicitHeight + 16
    radius: 16
    color: Theme.dark ? "#303030" : Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    component BarButton: Button {
        id: button
        property string iconName
        property bool iconAfter: false
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        focusPolicy: Qt.StrongFocus
        flat: !highlighted
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: RowLayout {
            spacing: 4
            Item { Layout.fillWidth: true }
            MaterialIcon {
                visible: !button.iconAfter
                name: button.iconName
                size: 20
                color: button.highlighted ? "white" : Theme.primary500
            }
            Label {
                text: button.text
                textFormat: Text.PlainText
                font.bold: true
                color: button.highlighted ? "white" : Theme.primary500
            }
            MaterialIcon {
                visible: button.iconAfter
                name: button.iconName
                size: 20
                color: button.highlighted ? "white" : Theme.primary500
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            radius: 12
            color: button.highlighted ? Theme.primary500 : "transparent"
            border.width: button.visualFocus ? 2 : (button.highlighted ? 0 : 1)
            border.color: button.visualFocus ? Theme.accent500 : Theme.outlineVariant
            opacity: button.down ? 0.8 : 1
        }
    }

    GridLayout {
        id: grid
        x: 8
        y: 8
        width: bar.width - 16
        columns: bar.oneRow ? 3 : 2
        columnSpacing: 8
        rowSpacing: 8

        BarButton {
            objectName: "theoryBackButton"
            text: "Back"
            iconName: "chevron_left"
            Accessible.name: "Previous question"
            onClicked: bar.previous()
        }
        BarButton {
            id: submitButton
            objectName: "theorySubmitButton"
            visible: bar.oneRow
            highlighted: true
            text: bar.review ? "View result" : "Submit exam"
            iconName: bar.review ? "bar_chart" : "send"
            onClicked: bar.submit()
        }
        BarButton {
            objectName: "theoryNextButton"
            text: "Next"
            iconName: "chevron_right"
            iconAfter: true
            Accessible.name: "Next question"
            onClicked: bar.next()
        }
        BarButton {
            objectName: "theorySubmitButtonWide"
            visible: !bar.oneRow
            Layout.columnSpan: 2
            highlighted: true
            text: bar.review ? "View result" : "Submit exam"
            iconName: bar.review ? "bar_chart" : "send"
            onClicked: bar.submit()
        }
    }
}
