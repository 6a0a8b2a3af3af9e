import QtQuick
import BrightPath.Core

// A package's logo scaled to fit its box; the school icon when there is none or it cannot be
// loaded. Web logos come through the QML engine's network access.
Item {
    id: logo
    property string source
    readonly property bool failed: logo.source.length === 0 || image.status === Image.Error

    FittedImage {
        id: image
        objectName: "packageLogoImage"
        anchors.fill: parent
        picture: logo.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        visible: !logo.failed
    }
    MaterialIcon {
        objectName: "packageLogoFallback"
        anchors.centerIn: parent
        visible: logo.failed
        name: "school"
        size: 48
        color: Theme.primary500
    }
}
