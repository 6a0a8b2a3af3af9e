pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The preview of the printed result summary over a scored exam: the header with "Print", the
// candidate, the subjects and the score, the subject results and the total. Opened with
//     DialogService.open("qrc:/BrightPath/Exam/summary/PrintPreviewDialog.qml", { exam: ... })
// where exam is the exam (std::shared_ptr<Exam>) or its ExamController.
Dialog {
    id: dialog
    objectName: "printPreviewDialog"

    property int dialogId: -1
    property alias exam: preview.exam
    readonly property alias controller: preview
    readonly property real windowWidth: parent ? parent.width : 1280
    readonly property bool wide: windowWidth >= 1024

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // It takes the keys while open: Escape closes it.
    focus: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    header: null
    footer: null
    width: windowWidth * 0.85
    height: Math.min(content.implicitHeight, (parent ? parent.height : 720) * 0.9)
    exit: Transition {}
    background: Rectangle { color: "white"; radius: 8 }

    PrintPreviewController {
        id: preview
        objectName: "printPreviewController"
    }

    component Line: RowLayout {
        id: line
        property string label
        property string value
        spacing: 20
        Label { text: line.label; textFormat: Text.PlainText; color: "black"; font.pointSize: 14; font.bold: true }
        Label {
            Layout.fillWidth: true
            text: line.value
            textFormat: Text.PlainText
            color: "black"
            font.pointSize: 14
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 0

            // Header: logo, title and "Print", in a row from 1024 wide, stacked below.
            Rectangle {
                objectName: "previewHeader"
                Layout.fillWidth: true
                implicitHeight: headerGrid.implicitHeight + 20
                color: preview.lightColor
                GridLayout {
                    id: headerGrid
                    objectName: "previewHeaderLayout"
                    anchors.fill: parent
                    anchors.margins: 10
                    anchors.bottomMargin: 10
                    // Room for the close button in the corner.
                    anchors.rightMargin: closeButton.width + 8
                    columns: dialog.wide ? 3 : 1
                    Image {
                        Layout.alignment: dialog.wide ? Qt.AlignVCenter : Qt.AlignHCenter
                        Layout.preferredWidth: dialog.wide ? 100 : 70
                        Layout.preferredHeight: dialog.wide ? 100 : 70
                        source: preview.logoUrl
                        fillMode: Image.PreserveAspectFit
                    }
                    Label {
                        objectName: "previewTitle"
                        Layout.fillWidth: dialog.wide
                        Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: preview.header
                        textFormat: Text.PlainText
                        color: "black"
                        font.pointSize: 18
                        font.bold: true
                    }
                    BrandElevatedButton {
                        objectName: "previewPrint"
                        Layout.alignment: dialog.wide ? Qt.AlignVCenter | Qt.AlignRight : Qt.AlignHCenter
                        Layout.preferredWidth: dialog.wide ? 150 : 90
                        Layout.preferredHeight: 45
                        label: "Print"
                        enabled: preview.ready
                        onClicked: preview.printSummary()
                    }
                }
            }

            ColumnLayout {
                objectName: "previewInfo"
                Layout.fillWidth: true
                Layout.topMargin: 10
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 0
                Line { objectName: "previewUser"; Layout.fillWidth: true; label: "User:"; value: preview.user }
                Line {
                    objectName: "previewSubjects"
                    Layout.fillWidth: true
                    Layout.topMargin: 15
                    Layout.bottomMargin: 15
                    label: "Subjects:"
                    value: preview.subjects
                }
                Line { objectName: "previewScore"; Layout.fillWidth: true; label: "Score:"; value: preview.score }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 20
                implicitHeight: 50
                color: preview.darkColor
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 20
                    text: "Result Details"
                    color: "white"
                    font.pointSize: 14
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 20
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 0
                Repeater {
                    model: preview.rows
                    delegate: Item {
                        id: subjectRow
                        objectName: "previewRow"
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: rowLayout.implicitHeight + 20
                        RowLayout {
                            id: rowLayout
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Label {
                                Layout.fillWidth: true
                                text: subjectRow.modelData.title
                                textFormat: Text.PlainText
                                color: "black"
                                font.pointSize: 14
                                wrapMode: Text.Wrap
                            }
                            Label {
                                objectName: "previewRowScore"
                                text: subjectRow.modelData.score
                                textFormat: Text.PlainText
                                color: "black"
                                font.pointSize: 14
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: "black"
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 15
                implicitHeight: 50
                color: preview.lightColor
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 20
                    spacing: 30
                    Label { text: "Total"; color: "black"; font.pointSize: 16; font.bold: true }
                    Label {
                        objectName: "previewTotal"
                        anchors.verticalCenter: parent.verticalCenter
                        text: preview.total
                        textFormat: Text.PlainText
                        color: "black"
                        font.pointSize: 14
                    }
                }
            }

            Item { implicitHeight: 20 }
        }
    }

    ToolButton {
        id: closeButton
        objectName: "previewClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        focusPolicy: Qt.StrongFocus
        Accessible.name: "Close preview"
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Close preview"
        ToolTip.delay: 400
        contentItem: MaterialIcon { name: "close"; color: "black" }
        onClicked: DialogService.close(dialog.dialogId)
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
}
