import QtQuick
import BrightPath.Core

// The veil behind a modal popup: it dims the page in both themes (the style's own veil is a light
// grey in the dark theme, which lightens a dark page). A popup takes it as its Overlay.modal, or as
// its Overlay.modeless when it dims without being modal; the dialog host gives it to every dialog
// it shows.
Rectangle {
    objectName: "dialogVeil"
    color: Theme.dark ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0x30 / 255, 0x30 / 255, 0x30 / 255, 0.6)
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
