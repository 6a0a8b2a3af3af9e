import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Shell

// The first screen of every run (route "/"): the brand while the start-up finishes, then the
// profile form, the package picker or home (SplashScreenController). Nothing on it can be pressed.
// The program's first frame is this page's background alone: the brand, the words and the loading
// cue (SplashForeground.qml) are compiled and made beside it and fade in once they are in place.
Page {
    id: page
    objectName: "splashPage"
    property string routeName

    readonly property bool dark: Theme.dark
    readonly property bool showsDisclaimer: splash.showsDisclaimer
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
        if (Theme.reducedMotion)
            page.ambient = 0.5 // still, at the middle of its drift
        else
            ambientDrift.start()
        foreground.setSource(Qt.resolvedUrl("SplashForeground.qml"), { page: page })
    }

    // The entrance, once the foreground stands on the page. The brand's time on screen counts
    // from the first frame that shows it whole.
    function enter() {
        if (Theme.reducedMotion) {
            // Still: the entrance at its end.
            page.logoOpacity = 1
            page.logoScale = 1
            page.copyOpacity = 1
            page.copyShift = 0
            splash.brandInPlace(page)
        } else {
            entrance.start()
        }
    }

    ParallelAnimation {
        id: entrance
        onFinished: splash.brandInPlace(page)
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

    // The brand, the words and the loading cue, made off the first frame's path.
    Loader {
        id: foreground
        objectName: "splashForeground"
        anchors.fill: parent
        asynchronous: true
        onLoaded: page.enter()
        // Without a brand to bring in, the start-up goes on all the same.
        onStatusChanged: if (status === Loader.Error) splash.brandInPlace(page)
    }
}
