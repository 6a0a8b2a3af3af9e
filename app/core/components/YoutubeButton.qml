import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Opens a video lesson in the system's browser.
Button {
    id: control

    property string title
    property string link

    flat: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: "Watch " + title + " on YouTube"
    onClicked: UrlLauncher.launchUrl(link)

    contentItem: RowLayout {
        spacing: 6
        Image {
            source: Assets.assetUrl("assets/images/youtube_button_image.png")
            Layout.preferredHeight: 20
            Layout.preferredWidth: 20 * (sourceSize.height > 0 ? sourceSize.width / sourceSize.height : 1.4)
            fillMode: Image.PreserveAspectFit
        }
        Label {
            text: "Watch video"
            color: Theme.primary500
            font.weight: Font.Medium
        }
        MaterialIcon {
            name: "open_in_new"
            size: 16
            color: Theme.primary500
        }
    }
}
