import QtQuick
import QtQuick.Layouts
import BrightPath.Shell

// The featured cards: the video lessons card (when the edition has a YouTube link) and the mock
// challenge card (when the package has the UTME). From an available width of 760, two cards stand
// side by side with equal widths and heights (an absent video card keeps its share); otherwise
// one above the other.
GridLayout {
    id: row
    objectName: "promotionRow"

    property MainPageController controller: null
    property real availableWidth: width
    readonly property int cardCount: controller && controller.forUtme ? 2 : 1
    readonly property bool sideBySide: controller ? controller.promotionsSideBySide(availableWidth, cardCount) : false

    columns: sideBySide ? 2 : 1
    columnSpacing: 16
    rowSpacing: 16

    Item {
        objectName: "youtubeSlot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: row.sideBySide ? (row.width - row.columnSpacing) / 2 : row.width
        implicitHeight: youtube.visible ? youtube.implicitHeight : 0
        visible: youtube.visible || row.sideBySide
        YoutubeLinkCard {
            id: youtube
            anchors.fill: parent
            visible: row.controller ? row.controller.youtubeShown : false
            link: row.controller ? row.controller.youtubeUrl : ""
        }
    }
    UtmeChallengeButton {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: row.sideBySide ? (row.width - row.columnSpacing) / 2 : row.width
        visible: row.controller ? row.controller.forUtme : false
        packageName: row.controller ? row.controller.packageDisplayName : ""
    }
}
