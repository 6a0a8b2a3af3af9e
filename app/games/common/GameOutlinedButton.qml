import QtQuick
import BrightPath.Core

// The brand's outlined button as the games use it: pressed by Space or Enter, with a focus ring.
BrandOutlinedButton {
    id: control
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    GameFocusRing {}
}
