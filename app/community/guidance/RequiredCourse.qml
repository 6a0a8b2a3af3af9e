import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The subjects a department requires for one exam ("UTME" or "SSCE"), as chips with a check
// mark, in list order; a sentence when it lists none.
Flow {
    id: view

    // DepartmentCourseRequirement maps of the department, every exam mixed.
    property var requirements: []
    property string examType
    readonly property var titles: GuidanceTexts.requirementTitles(requirements, examType)

    spacing: 8

    Repeater {
        model: view.titles
        delegate: Rectangle {
            id: chip
            required property string modelData
            required property int index
            objectName: "requirementChip_" + index
            implicitWidth: chipRow.implicitWidth + 20
            implicitHeight: 34
            radius: 17
            color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.22 : 0.08)
            border.width: 1
            border.color: Theme.outlineVariant
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check_circle"
                    size: 18
                    color: Theme.primary500
                }
                Label {
                    objectName: "requirementTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: chip.modelData
                    color: Theme.onSurface
                }
            }
        }
    }
    Label {
        objectName: "noRequirements"
        visible: view.titles.length === 0
        width: view.width
        textFormat: Text.PlainText
        text: GuidanceTexts.noRequirementsText(view.examType)
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
    }
}
