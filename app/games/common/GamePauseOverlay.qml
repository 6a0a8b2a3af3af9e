import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The pause overlay of a timed game: a dark veil over the page's body (under the app bar) that
// takes every press and wheel turn, with the game's title, "Resume" (focused when the overlay
// shows) and the quit button.
Rectangle {
    id: overlay
    property string title
    property string titleObjectName
    property string quitLabel
    property string quitObjectName
    signal resumeRequested()
    signal quitRequested()
    // The overlay has gone and the change that hid it has reached the page (its play controls are
    // enabled again): the page takes the keys back.
    signal dismissed()

    objectName: "pauseOverlay"
    anchors.fill: parent
    z: 100
    color: Qt.rgba(0, 0, 0, 0.6)
    onVisibleChanged: {
        if (visible) {
            resumeButton.forceActiveFocus()
            return
        }
        // A hidden control keeps the keys: the overlay's control that holds them lets them go to the
        // page, which gives them back to its play once every binding of the resumed game has
        // settled (its play controls are still disabled while the overlay hides).
        const held = overlay.Window.activeFocusItem
        for (let p = held; p; p = p.parent) {
            if (p === overlay) {
                held.focus = false
                break
            }
        }
        Qt.callLater(overlay.endPause)
    }
    function endPause() {
        if (!overlay.visible)
            overlay.dismissed()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(360, parent.width - 48)
        implicitHeight: pauseColumn.implicitHeight + 48
        radius: 20
        color: Theme.semantic.surface
        ColumnLayout {
            id: pauseColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            spacing: 14
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "pause_circle"
                size: 56
                color: Theme.primary500
            }
            Label {
                objectName: overlay.titleObjectName
                Layout.alignment: Qt.AlignHCenter
                text: overlay.title
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.bold: true
                color: Theme.onSurface
            }
            GamePrimaryButton {
                id: resumeButton
                objectName: "resumeButton"
                Layout.fillWidth: true
                label: "Resume"
                iconName: "play_arrow"
                onClicked: overlay.resumeRequested()
            }
            GameOutlinedButton {
                objectName: overlay.quitObjectName
                Layout.fillWidth: true
                label: overlay.quitLabel
                onClicked: overlay.quitRequested()
            }
        }
    }
}
