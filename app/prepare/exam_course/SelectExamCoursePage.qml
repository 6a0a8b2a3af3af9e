pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/select-exam-course-page": one to four subjects of an exam content (the route argument, its
// id), a paper and a number of questions for each, then "Continue to exam setup".
PlatformLayout {
    id: page
    objectName: "selectExamCoursePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Select Subject Sessions"
    subtitle: "Select between 1 - 4 subjects"
    maxWidth: 1040

    SelectExamCourseController {
        id: pageState
        objectName: "selectExamCourseController"
        examContentId: page.routeArgument === undefined ? 0 : page.routeArgument
    }

    AsyncStateMessage {
        objectName: "subjectsLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading subjects. This may take a few minutes."
    }
    AsyncStateMessage {
        objectName: "subjectsError"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load subjects"
        message: pageState.errorText
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }
    EmptyRecords {
        objectName: "subjectsEmpty"
        anchors.fill: parent
        visible: pageState.empty
        icon: "hourglass_empty"
        title: "No subjects found for this exam content yet"
        message: "You can download subjects for this package and try again."
        actionLabel: "Download Content"
        action: function() { pageState.addSubjects() }
    }

    Flickable {
        id: scroller
        objectName: "subjectScroller"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && !pageState.empty
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 16

            GridLayout {
                id: grid
                Layout.fillWidth: true
                columns: page.desktop && scroller.width >= 760 ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: pageState.subjects
                    delegate: SelectExamCourseRow {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        controller: pageState
                    }
                }
            }

            Rectangle {
                id: actionPanel
                objectName: "subjectActionPanel"
                Layout.fillWidth: true
                readonly property bool wide: width >= 560
                implicitHeight: actionLayout.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: 1
                border.color: Theme.outlineVariant

                GridLayout {
                    id: actionLayout
                    x: 16
                    y: 16
                    width: actionPanel.width - 32
                    columns: actionPanel.wide ? 3 : 1
                    columnSpacing: 12
                    rowSpacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        MaterialIcon {
                            name: pageState.selectedCount > 0 ? "check_circle" : "touch_app"
                            color: pageState.selectedCount > 0 ? Theme.primary500 : Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "selectionStatus"
                            Layout.fillWidth: true
                            text: pageState.statusText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                            Accessible.role: Accessible.StaticText
                            Accessible.name: pageState.selectedCount + " subjects selected"
                        }
                    }
                    BrandOutlinedButton {
                        id: addButton
                        objectName: "addSubjectsButton"
                        visible: pageState.canAddSubjects
                        Layout.fillWidth: !actionPanel.wide
                        label: "Add subjects"
                        onClicked: pageState.addSubjects()
                    }
                    BrandElevatedButton {
                        id: continueButton
                        objectName: "continueButton"
                        Layout.fillWidth: !actionPanel.wide
                        Layout.preferredWidth: actionPanel.wide ? 240 : -1
                        label: "Continue to exam setup"
                        iconName: "arrow_forward"
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: pageState.continueToSetup()
                    }
                }
            }
        }
    }
}
