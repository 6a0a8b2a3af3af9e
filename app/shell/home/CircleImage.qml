import QtQuick
import BrightPath.Core

// An image clipped to the circle of its size. source: a file URL, or a program asset path
// ("assets/images/..."). The picture is read at the size it is drawn (the "round" image provider).
Item {
    id: circle
    property string source
    readonly property string imageUrl: source.length === 0 ? ""
                                      : (source.indexOf(":") > 1 ? source : String(Assets.assetUrl(source)))

    FittedImage {
        objectName: "circlePicture"
        anchors.fill: parent
        picture: circle.imageUrl.length === 0 ? "" : "image://round/" + encodeURIComponent(circle.imageUrl)
    }
}
