import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The logo of the tutorial centre or edition (CustomParam.logoSource) at the given height; while
// no picture can be shown, the first letter of the application's name on a brand square.
Item {
    id: logo

    property real size: 42
    readonly property url source: CustomParam.logoSource.startsWith("file:") ? CustomParam.logoSource
                                                                             : Assets.assetUrl(CustomParam.logoSource)

    implicitWidth: picture.status === Image.Ready ? picture.paintedWidth : size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: CustomParam.appName

    FittedImage {
        id: picture
        objectName: "appLogoPicture"
        height: logo.size
        width: implicitHeight > 0 ? logo.size * implicitWidth / implicitHeight : logo.size
        sourceSize.width: 0
        picture: logo.source
        fillMode: Image.PreserveAspectFit
        visible: status === Image.Ready
    }
    Rectangle {
        visible: picture.status !== Image.Ready
        width: logo.size
        height: logo.size
        radius: logo.size * 0.24
        color: Theme.primary500
        Label {
            anchors.centerIn: parent
            text: CustomParam.appName.length > 0 ? CustomParam.appName.charAt(0).toUpperCase() : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: logo.size * 0.5
            font.bold: true
        }
    }
}
