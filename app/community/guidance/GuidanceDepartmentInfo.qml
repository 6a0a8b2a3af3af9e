import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Department Guidance result: the department's faculty and summary when the answer has them,
// then its UTME and SSCE subject requirements. "Okay" closes the page. Without a guidance state
// (the entry page has gone) it shows nothing.
GuidanceScreen {
    id: page
    objectName: "guidanceDepartmentInfo"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null
    // The chosen department's name (an empty text when none is chosen).
    function nameOf(record: var): string {
        return record && record.name ? record.name : ""
    }
    readonly property var info: guidanceState ? guidanceState.departmentInfo : ({})
    readonly property var faculty: info && info.faculty ? info.faculty : null
    readonly property string about: info && info.description ? info.description : ""
    readonly property var requirements: info && info.department_course_requirements ? info.department_course_requirements : []

    title: "Department Guidance"
    heading: guidanceState && guidanceState.hasSelectedDepartment ? GuidanceTexts.departmentHeading(page.nameOf(guidanceState.selectedDepartment)) : ""
    stepCount: 1
    loadingState: guidanceState
    continueLabel: "Okay"
    onContinueRequested: Router.pop()

    ColumnLayout {
        objectName: "guidanceDepartmentSections"
        Layout.fillWidth: true
        visible: page.guidanceState !== null
        spacing: 16

        InfoSection {
            objectName: "facultySection"
            visible: page.faculty !== null
            glyph: "apartment"
            title: "Faculty"
            Label {
                objectName: "facultyName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: page.faculty && page.faculty.name ? page.faculty.name : ""
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                objectName: "facultyDescription"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: page.faculty && page.faculty.description ? page.faculty.description : ""
                visible: text.length > 0
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
        }
        InfoSection {
            objectName: "aboutSection"
            visible: page.about.length > 0
            glyph: "info"
            title: "About this department"
            Label {
                objectName: "aboutText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: page.about
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
        }
        InfoSection {
            objectName: "utmeSection"
            glyph: "assignment"
            title: "UTME requirements"
            RequiredCourse {
                objectName: "utmeRequirements"
                Layout.fillWidth: true
                requirements: page.requirements
                examType: "UTME"
            }
        }
        InfoSection {
            objectName: "ssceSection"
            glyph: "fact_check"
            title: "SSCE requirements"
            RequiredCourse {
                objectName: "ssceRequirements"
                Layout.fillWidth: true
                requirements: page.requirements
                examType: "SSCE"
            }
        }
    }

    // A bordered panel with an icon and a bold title above its content.
    component InfoSection: Rectangle {
        id: section
        property string glyph
        property string title
        default property alias content: sectionBody.data
        Layout.fillWidth: true
        implicitHeight: sectionColumn.implicitHeight + 32
        radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.outlineVariant
        ColumnLayout {
            id: sectionColumn
            x: 16
            y: 16
            width: section.width - 32
            spacing: 10
            RowLayout {
                spacing: 10
                MaterialIcon {
                    name: section.glyph
                    size: 22
                    color: Theme.primary500
                }
                Label {
                    textFormat: Text.PlainText
                    text: section.title
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.onSurface
                }
            }
            ColumnLayout {
                id: sectionBody
                Layout.fillWidth: true
                spacing: 6
            }
        }
    }
}
