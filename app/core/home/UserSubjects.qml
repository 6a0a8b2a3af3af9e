import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The learner's preferred subjects as chips, in their stored order, and (when editable) the
// button that edits them.
Flow {
    id: subjects

    property PreferredSubjectsModel model: null
    property bool editable: true

    signal editRequested()

    spacing: 8

    Repeater {
        objectName: "subjectChipRepeater"
        model: subjects.model
        delegate: Rectangle {
            id: chip
            required property string subjectId
            required property string name
            objectName: "subjectChip_" + subjectId
            implicitWidth: chipLabel.implicitWidth + 24
            implicitHeight: Math.max(32, chipLabel.implicitHeight + 12)
            radius: Theme.chipRadius
            color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.22 : 0.08)
            border.color: Theme.outlineVariant
            Label {
                id: chipLabel
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: chip.name
                color: Theme.onSurface
            }
        }
    }
    ToolButton {
        objectName: "editSubjectsButton"
        visible: subjects.editable
        implicitHeight: 32
        implicitWidth: 40
        Accessible.name: "Edit preferred subjects"
        ToolTip.visible: hovered
        ToolTip.text: "Edit preferred subjects"
        contentItem: MaterialIcon {
            name: "edit"
            size: 20
            color: Theme.primary500
        }
        onClicked: subjects.editRequested()
    }
}
