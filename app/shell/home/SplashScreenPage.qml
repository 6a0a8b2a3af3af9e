import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Shell

// The first screen of every run (route "/"): the brand while the start-up finishes, then the
// profile form, the package picker or home (SplashScreenController). Nothing on it can be pressed.
Page {
    id: page
    objectName: "splashPage"
    property string routeName

    readonly property bool wide: width >= 600
    readonly property bool dark: Theme.dark
    // 0..1: the entrance (900 ms, once) and the ambient drift (5 s, back and forth).
    property real logoOpacity: 0
    property real logoScale: 0.84
    property real copyOpacity: 0
    property real copyShift: 18
    property real ambient: 0

    SplashScreenController {
        id: splash
        objectName: "splashScreenController"
    }

    // The window set-up, once, as soon as the page stands in its window (a page the stack has just
    // made has none yet).
    property bool windowSetUp: false
    function setUpWindow() {
        if (page.windowSetUp || !page.Window.window)
            return
        page.windowSetUp = true
        Responsive.setDesktopToFixedSize(page.Window.window)
    }
    Window.onWindowChanged: page.setUpWindow()

    Component.onCompleted: {
        page.setUpWindow()
        if (Theme.reducedMotion) {
            // Still: the entrance at its end, the ambient drift at its middle.
            page.logoOpacity = 1
            page.logoScale = 1
            page.copyOpacity = 1
            page.copyShift = 0
            page.ambient = 0.5
        } else {
            entrance.start()
            ambientDrift.start()
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation { target: page; property: "logoOpacity"; from: 0; to: 1; duration: 900 }
        NumberAnimation { target: page; property: "logoScale"; from: 0.84; to: 1; duration: 648; easing.type: Easing.OutBack }
        SequentialAnimation {
            PauseAnimation { duration: 225 }
            ParallelAnimation {
                NumberAnimation { target: page; property: "copyOpacity"; from: 0; to: 1; duration: 675; easing.type: Easing.OutCubic }
                NumberAnimation { target: page; property: "copyShift"; from: 18; to: 0; duration: 675; easing.type: Easing.OutCubic }
            }
        }
    }
    SequentialAnimation {
        id: ambientDrift
        loops: Animation.Infinite
        NumberAnimation { target: page; property: "ambient"; from: 0; to: 1; duration: 5000; easing.type: Easing.InOutSine }
        NumberAnimation { target: page; property: "ambient"; from: 1; to: 0; duration: 5000; easing.type: Easing.InOutSine }
    }

    // The soft background, hidden from accessibility services.
    background: Item {
        Accessible.ignored: true
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: page.dark ? Qt.darker(Theme.primary900, 1.6) : Theme.primary50 }
                GradientStop { position: 0.55; color: page.dark ? "#15191f" : Qt.tint("#ffffff", Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.10)) }
                GradientStop { position: 1; color: page.dark ? "#101214" : "#ffffff" }
            }
            // A diagonal sweep over the vertical gradient.
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, page.dark ? 0.10 : 0.08) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
        Rectangle {
            objectName: "splashOrbPrimary"
            width: 220; height: 220; radius: 110
            color: Theme.primary500
            opacity: page.dark ? 0.16 : 0.12
            x: -60 + 8 * page.ambient
            y: parent.height * 0.12 - 6 * page.ambient
        }
        Rectangle {
            objectName: "splashOrbAccent"
            width: 250; height: 250; radius: 125
            color: Theme.accent500
            opacity: page.dark ? 0.14 : 0.10
            x: parent.width - 170 - 8 * page.ambient
            y: parent.height - 210 + 6 * page.ambient
        }
        MaterialIcon {
            name: "menu_book"
            size: 64
            color: Theme.primary500
            opacity: 0.08
            x: parent.width * 0.16 + 6 * page.ambient
            y: parent.height * 0.68 - 5 * page.ambient
        }
        MaterialIcon {
            name: "school"
            size: 72
            color: Theme.accent500
            opacity: 0.09
            x: parent.width * 0.78 - 6 * page.ambient
            y: parent.height * 0.16 + 5 * page.ambient
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(520, scroller.width - 2 * (page.wide ? 48 : 24))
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
                opacity: page.logoOpacity
                scale: page.logoScale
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
                Layout.topMargin: 28 + page.copyShift
                spacing: 10
                opacity: page.copyOpacity

                Label {
                    objectName: "appTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: CustomParam.appName
                    font.pixelSize: 38
                    font.weight: Font.Black
                    color: page.dark ? "white" : Theme.primary900
                }
                Label {
                    objectName: "splashTagline"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Your study companion for every exam"
                    font.pixelSize: 17
                    color: page.dark ? "#cfd8dc" : "#37474f"
                }
                Rectangle {
                    objectName: "splashBadge"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    implicitWidth: badgeText.implicitWidth + 24
                    implicitHeight: badgeText.implicitHeight + 8
                    radius: height / 2
                    color: page.dark ? Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.22)
                                     : Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.16)
                    border.width: 1
                    border.color: Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, 0.45)
                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        text: "2027"
                        font.pixelSize: 13
                        font.bold: true
                        color: page.dark ? Theme.accent200 : Qt.darker(Theme.accent500, 1.35)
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
                        color: page.dark ? "#b0bec5" : "#546e7a"
                    }
                }

                Label {
                    objectName: "splashDisclaimer"
                    Layout.fillWidth: true
                    Layout.topMargin: 26
                    visible: splash.showsDisclaimer
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Independent educational resource. Not affiliated with or endorsed by any government agency."
                    font.pixelSize: 12
                    color: page.dark ? "#90a4ae" : "#78909c"
                }
            }
        }
    }
}
