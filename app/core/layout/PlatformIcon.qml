import QtQuick
import BrightPath.Core

// An icon view: an SVG asset (a path in the asset folder, "assets/icons/tutor.svg") in its own
// colours at its own or the given size, which replaces the icon when both are given; else a
// Material icon by name (in the brand colour when useBrandColor); else an empty box.
Item {
    id: root
    property bool useBrandColor: false
    property color color: Theme.onSurface
    property string icon
    property real size: -1
    property string svg

    implicitWidth: svg.length > 0 ? picture.width : (icon.length > 0 ? glyph.width : 0)
    implicitHeight: svg.length > 0 ? picture.height : (icon.length > 0 ? glyph.height : 0)

    MaterialIcon {
        id: glyph
        objectName: "platformIconGlyph"
        visible: root.svg.length === 0 && root.icon.length > 0
        name: root.icon
        size: root.size > 0 ? root.size : 24
        color: root.useBrandColor ? Theme.primary500 : root.color
    }
    Image {
        id: picture
        objectName: "platformIconSvg"
        visible: root.svg.length > 0
        source: visible ? Assets.assetUrl(root.svg) : ""
        sourceSize: root.size > 0 ? Qt.size(root.size, root.size) : undefined
        width: root.size > 0 ? root.size : implicitWidth
        height: root.size > 0 ? root.size : implicitHeight
    }
}
