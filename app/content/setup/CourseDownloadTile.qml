import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One subject of the set-up page: its icon and state (a spinner while busy), the course code,
// the state label, a bar while it downloads or extracts, and its size; a subject that needs an
// update or whose download failed is drawn in the error colour. The tile is one button: a click,
// a tap, or Space or Return once Tab has reached it (its focus ring on the tile's edge) goes to
// the download controller whatever the state (it asks where it needs to): a download, or a retry
// after a failure.
AbstractButton {
    id: tile
    required property var courseId
    required property string courseCode
    required property string label
    required property string stateIcon
    required property bool hasPercent
    required property double percent
    required property bool isReady
    required property bool isBusy
    required property bool needsUpdate
    required property bool hasFailed
    required property string sizeText
    required property string subjectIcon
    required property string accessibleName
    signal tapped()

    readonly property color accent: tile.needsUpdate || tile.hasFailed ? Theme.error : (Theme.dark ? Theme.primary500 : Theme.primary700)

    objectName: "courseTile_" + courseId
    implicitHeight: column.implicitHeight + 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    onClicked: tile.tapped()

    Accessible.role: Accessible.Button
    Accessible.name: tile.accessibleName

    background: Rectangle {
        radius: 12
        color: Theme.cardColor
        border.width: tile.isReady ? 1.5 : 1
        border.color: tile.isReady ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.72) : Theme.outlineVariant
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.accent
            opacity: tile.down ? 0.10 : (tile.hovered ? 0.05 : 0)
        }
    }
    ButtonFocusRing { button: tile; inside: true; radius: 12 }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            MaterialIcon {
                name: tile.subjectIcon
                size: 26
                color: tile.accent
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                objectName: "tileSpinner"
                visible: tile.isBusy
                running: visible
                padding: 0
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
            }
            MaterialIcon {
                objectName: "tileStateIcon"
                visible: !tile.isBusy
                name: tile.stateIcon
                size: 22
                color: tile.accent
            }
        }
        Label {
            objectName: "tileCourseCode"
            Layout.fillWidth: true
            text: tile.courseCode
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.Bold
            color: Theme.onSurface
        }
        Label {
            objectName: "tileLabel"
            Layout.fillWidth: true
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tile.isReady ? (Theme.dark ? Theme.primary500 : Theme.primary700) : (tile.needsUpdate || tile.hasFailed ? Theme.error : Theme.onSurfaceVariant)
        }
        ProgressBar {
            objectName: "tileProgress"
            Layout.fillWidth: true
            visible: tile.hasPercent
            from: 0
            to: 1
            value: tile.percent / 100
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            MaterialIcon {
                name: "storage"
                size: 16
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: tile.sizeText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
            MaterialIcon {
                name: "chevron_right"
                size: 18
                color: Theme.onSurfaceVariant
            }
        }
    }
}
