import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A home tile: an icon tile, an outward arrow and the title. It lights up in its colour while the
// pointer is over it or it has the keyboard focus; a tap anywhere, Space or Enter calls tapped.
MouseTrack {
    id: root

    property string title
    property string icon
    property color color: Theme.primary500
    property color tint: Theme.primary500
    property string svg
    // For views that show the hovered look without a pointer (the component gallery).
    property bool showHovered: false
    readonly property bool lit: hovered || showHovered || activeFocus

    signal tapped()

    implicitWidth: 220
    implicitHeight: Math.max(150, content.implicitHeight + 32)
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.tapped()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()

    function mix(over, alpha, base) {
        return Qt.tint(base, Qt.rgba(over.r, over.g, over.b, alpha))
    }
    readonly property color restFill: Theme.surfaceContainerLow.a > 0 ? Theme.surfaceContainerLow : Theme.surface

    // The keyboard focus, at once and in the page's ink (the tile's own border eases into its
    // colour, which need not stand out from the lit tile).
    Rectangle {
        objectName: "slabFocusRing"
        z: 1
        x: -4
        y: -4
        width: root.width + 8
        height: root.height + 8
        radius: 22
        color: "transparent"
        border.width: 2
        border.color: Theme.onSurface
        visible: root.activeFocus
    }
    Rectangle {
        objectName: "slabShadow"
        width: root.width
        height: root.height
        y: 8
        radius: 18
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.12)
        opacity: root.lit ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 160; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        objectName: "slabTile"
        width: root.width
        height: root.height
        radius: 18
        color: root.lit ? root.mix(root.color, 0.11, root.restFill) : root.restFill
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? root.color
                                       : (root.lit ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.55) : Theme.outlineVariant)
        Behavior on color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 160; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 160; easing.type: Easing.OutCubic } }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 16
            spacing: 18
            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    implicitWidth: 48
                    implicitHeight: 48
                    radius: 14
                    color: root.mix(root.color, 0.11, root.mix(root.tint, 0.14, Theme.surface))
                    PlatformIcon {
                        anchors.centerIn: parent
                        icon: root.icon
                        svg: root.svg
                        size: 25
                        color: root.color
                    }
                }
                Item { Layout.fillWidth: true }
                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "north_east"
                    size: 19
                    color: root.color
                }
            }
            Label {
                objectName: "slabTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.title
                font.pixelSize: 14
                font.bold: true
                lineHeight: 1.3
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.onSurface
            }
            Item { Layout.fillHeight: true }
        }
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
