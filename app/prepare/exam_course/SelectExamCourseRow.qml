import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// One subject of "Select Subject Sessions": the header ticks or unticks it (pointer, Space or
// Enter); while ticked, its paper and its number of questions.
Rectangle {
    id: card

    required property int index
    required property var model
    property SelectExamCourseController controller

    readonly property bool selected: model.selected
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: selected ? Qt.tint(Theme.surface, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.14 : 0.06))
                    : Theme.surface
    border.width: 1
    border.color: selected ? Theme.primary500 : Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10

        AbstractButton {
            id: header
            objectName: "subjectHeader_" + card.model.courseCode
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            padding: 6
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: card.selected
            Accessible.name: card.model.courseCode
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: card.controller.toggle(card.index)
            background: Rectangle {
                radius: 10
                color: header.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06) : "transparent"
                border.width: header.visualFocus ? 2 : 0
                border.color: Theme.primary500
            }
            contentItem: CourseRowDisplay {
                courseCode: card.model.courseCode
                trailingIcon: card.selected ? "check_box" : "check_box_outline_blank"
                trailingColor: card.selected ? Theme.primary500 : Theme.onSurfaceVariant
            }
        }

        RowLayout {
            visible: card.selected
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: "calendar_month"
                size: 20
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.preferredWidth: 110
                text: "Select Session"
                color: Theme.onSurface
            }
            OutlinedDropdownButton {
                id: paperChoice
                objectName: "paperChoice_" + card.model.courseCode
                Layout.fillWidth: true
                items: {
                    const labels = card.model.paperLabels
                    const entries = []
                    for (let i = 0; i < labels.length; ++i)
                        entries.push({ value: i, label: labels[i] })
                    return entries
                }
                value: card.model.paperIndex
                onChosen: (value) => card.controller.choosePaper(card.index, value)
            }
        }
        RowLayout {
            visible: card.selected
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: "description"
                size: 20
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.preferredWidth: 110
                text: "Questions"
                color: Theme.onSurface
            }
            OutlinedDropdownButton {
                id: countChoice
                objectName: "countChoice_" + card.model.courseCode
                Layout.fillWidth: true
                items: {
                    const counts = card.model.countOptions
                    const entries = []
                    for (let i = 0; i < counts.length; ++i)
                        entries.push({ value: counts[i], label: "" + counts[i] })
                    return entries
                }
                value: card.model.questionCount
                onChosen: (value) => card.controller.chooseCount(card.index, value)
            }
        }
    }
}
