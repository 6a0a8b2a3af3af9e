import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Shell

// The splash page's foreground: the logo in its disc, the name, the tagline, the badge, the loading
// cue and the non-affiliation line, drawn from the page's entrance and its controller's state.
Item {
    id: foreground
    required property SplashScreenPage page
    readonly property bool wide: width >= 600
    readonly property bool dark: Theme.dark

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(520, scroller.width - 2 * (foreground.wide ? 48 : 24))
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            // The logo in a white disc.
            Rectangle {
                objectName: "splashLogoDisc"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 172
                implicitHeight: 172
                radius: 86
                color: "white"
                border.width: 1
                border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.18)
                opacity: foreground.page.logoOpacity
                scale: foreground.page.logoScale
                Accessible.role: Accessible.Graphic
                Accessible.name: CustomParam.appName + " logo"

                CircleImage {
                    objectName: "splashLogo"
                    anchors.centerIn: parent
                    width: 128
                    height: 128
                    source: CustomParam.logoSource
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 28 + foreground.page.copyShift
                spacing: 10
                opacity: foreground.page.copyOpacity

                Label {
                    objectName: "appTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: CustomParam.appName
                    textFormat: Text.PlainText
                    font.pixelSize: 38
                    font.weight: Font.Black
                    color: foreground.dark ? "white" : Theme.primary900
                }
                Label {
                    objectName: "splashTagline"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Your study companion for every exam"
                    font.pixelSize: 17
                    color: foreground.dark ? "#cfd8dc" : "#37474f"
                }
                Rectangle {
                    objectName: "splashBadge"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    implicitWidth: badgeText.implicitWidth + 24
                    implicitHeight: badgeText.implicitHeight + 8
                    radius: height / 2
                    color: foreground.dark ? Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.22)
                                     : Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.16)
                    border.width: 1
                    border.color: Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.45)
                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        text: "2027"
                        font.pixelSize: 13
                        font.bold: true
                        color: foreground.dark ? Theme.accent200 : Qt.darker(Theme.accent500, 1.35)
                    }
                }

                // The loading cue.
                RowLayout {
                    objectName: "splashLoadingCue"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 30
                    spacing: 12
                    Accessible.name: "Preparing your learning experience"
                    BusyIndicator {
                        objectName: "splashProgressRing"
                        implicitWidth: 28
                        implicitHeight: 28
                        padding: 0
                        running: true
                        Material.accent: Theme.primary500
                    }
                    Label {
                        text: "Preparing your learning experience"
                        font.pixelSize: 14
                        color: foreground.dark ? "#b0bec5" : "#546e7a"
                    }
                }

                Label {
                    objectName: "splashDisclaimer"
                    Layout.fillWidth: true
                    Layout.topMargin: 26
                    visible: foreground.page.showsDisclaimer
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Independent educational resource. Not affiliated with or endorsed by any government agency."
                    font.pixelSize: 12
                    color: foreground.dark ? "#90a4ae" : "#78909c"
                }
            }
        }
    }
}
