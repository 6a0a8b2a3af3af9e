import QtQuick
import BrightPath.Core
import BrightPath.Content

Loader {
    source: "qrc:/BrightPath/Core/home/Tile.qml"
    property url card: "qrc:/BrightPath/Shell/home/Card.qml"
}
