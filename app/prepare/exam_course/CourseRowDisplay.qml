import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The header line of a subject row: the subject's icon, its code in bold and a trailing icon.
RowLayout {
    id: row
    property string courseCode
    property string trailingIcon
    property color trailingColor: Theme.primary500

    spacing: 12
    Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 12
        color: Theme.primaryContainer
        MaterialIcon {
            anchors.centerIn: parent
            name: SubjectIcons.forSubject(row.courseCode)
            size: 22
            color: Theme.onPrimaryContainer
        }
    }
    Label {
        Layout.fillWidth: true
        text: row.courseCode
        textFormat: Text.PlainText
        font.pixelSize: 16
        font.bold: true
        elide: Text.ElideRight
        color: Theme.onSurface
    }
    MaterialIcon {
        name: row.trailingIcon
        size: 24
        color: row.trailingColor
    }
}
