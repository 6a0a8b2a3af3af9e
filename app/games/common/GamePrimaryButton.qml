import QtQuick
import BrightPath.Core

// The brand's raised button as the games use it: pressed by Space or Enter, with a focus ring.
BrandElevatedButton {
    id: control
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    GameFocusRing {}
}
