import QtQuick
import BrightPath.Core

// The brand's raised button as the games use it: pressed by Space or Enter, with a focus ring.
BrandElevatedButton {
    id: control
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) control.clicked() }
    GameFocusRing {}
}
