import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// A subject as one tile of a subject list: its icon, code, title and a supporting text (by
// default its topic and paper counts), a chevron when it can be opened and a lock when not. Only
// an enabled tile reacts (pointer, Space or Enter).
AbstractButton {
    id: tile

    property string courseCode
    property string courseTitle
    property int topicsCount: 0
    property int sessionsCount: 0
    property string supportingText
    readonly property string shownSupportingText: supportingText.length > 0 ? supportingText
                                                                            : PrepareFormat.courseSupportingText(topicsCount, sessionsCount)

    implicitHeight: row.implicitHeight + 28
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: courseTitle.length > 0 ? courseCode + ", " + courseTitle : courseCode
    Keys.onReturnPressed: if (tile.enabled) tile.clicked()
    Keys.onEnterPressed: if (tile.enabled) tile.clicked()

    background: Rectangle {
        radius: 16
        color: tile.enabled && (tile.hovered || tile.visualFocus)
               ? Qt.tint(Theme.surface, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.08)) : Theme.surface
        border.width: tile.visualFocus ? 2 : 1
        border.color: tile.visualFocus ? Theme.primary500 : Theme.outlineVariant
    }
    contentItem: Item {}

    RowLayout {
        id: row
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 12
        Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: 14
            color: tile.enabled ? Theme.primaryContainer : Qt.rgba(0.5, 0.5, 0.5, 0.2)
            MaterialIcon {
                anchors.centerIn: parent
                name: SubjectIcons.forSubject(tile.courseCode)
                size: 24
                color: tile.enabled ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: tile.courseCode
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                visible: tile.courseTitle.length > 0
                text: tile.courseTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "supportingText"
                Layout.fillWidth: true
                visible: tile.shownSupportingText.length > 0
                text: tile.shownSupportingText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
        }
        MaterialIcon {
            name: tile.enabled ? "chevron_right" : "lock"
            color: Theme.onSurfaceVariant
        }
    }
}
