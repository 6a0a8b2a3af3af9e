import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The desktop app bar: primary 900 (black in dark mode), white back button and title, subtitle in
// accent 200, the tab bar below, and the actions: the page's own when given; else in home mode the
// streak and notification buttons, "Tutors" and the profile action.
ToolBar {
    id: bar
    property string title
    property string subtitle
    property bool homeMode: false
    property Component actions: null
    property Item tabBar: null
    // Absent (undefined) means true.
    property var showBackButton: undefined
    // Runs instead of the default back (clear the pop flag, close the topmost page).
    property var backHandler: null

    // Shell state: the desktop page index, the pop flag and the home tab list by key. The home shell
    // and the app state bind these; the tab keys default to the edition's tab list.
    property int pageIndex: 0
    property bool popFlag: false
    property var tabKeys: Responsive.defaultHomeTabKeys()
    property bool tutorsEnabled: tabKeys.indexOf("tutor") >= 0
    property string userName
    // The home shell's streak and notification buttons (35 x 35).
    property Component streakButton: null
    property Component notificationButton: null

    // Asked of the shell state: select a home tab (the pop flag too for the Profile tab), or clear
    // the pop flag when the back button closes a page.
    signal tabRequested(int position, bool setPopFlag)
    signal popFlagCleared()

    readonly property bool backVisible: Responsive.appBarShowsBack(homeMode, popFlag, showBackButton, pageIndex, tabKeys)
    readonly property var homeActions: Responsive.appBarHomeActions(homeMode, actions !== null, pageIndex, tabKeys, tutorsEnabled)
    readonly property real preferredHeight: tabBar ? 112 : 56

    implicitHeight: preferredHeight
    Material.foreground: "white"
    background: Rectangle { color: Theme.dark ? "black" : Theme.primary900 }

    function goBack() {
        const handler = bar.backHandler
        if (typeof handler === "function") {
            handler()
            return
        }
        bar.popFlagCleared()
        Router.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4

            ToolButton {
                objectName: "customAppBarBack"
                visible: bar.backVisible
                contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
                onClicked: bar.goBack()
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: bar.backVisible ? 0 : 16
                spacing: 5
                Label {
                    objectName: "customAppBarTitle"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: bar.title
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "customAppBarSubtitle"
                    Layout.fillWidth: true
                    visible: bar.subtitle.length > 0
                    textFormat: Text.PlainText
                    text: bar.subtitle
                    color: Theme.accent200
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Loader {
                objectName: "customAppBarPageActions"
                active: bar.actions !== null
                sourceComponent: bar.actions
            }
            Row {
                objectName: "customAppBarHomeActions"
                spacing: 0
                Layout.alignment: Qt.AlignVCenter
                Loader {
                    active: bar.homeActions.indexOf("streak") >= 0 && bar.streakButton !== null
                    sourceComponent: bar.streakButton
                }
                Loader {
                    active: bar.homeActions.indexOf("notification") >= 0 && bar.notificationButton !== null
                    sourceComponent: bar.notificationButton
                    width: active ? 35 : 0
                    height: 35
                }
                AppBarActionView {
                    objectName: "customAppBarTutors"
                    visible: bar.homeActions.indexOf("tutors") >= 0
                    label: "Tutors"
                    iconAsset: "assets/icons/tutor.svg"
                    onTapped: bar.tabRequested(bar.tabKeys.indexOf("tutor"), false)
                }
                AppBarActionView {
                    objectName: "customAppBarProfile"
                    visible: bar.homeActions.indexOf("profile") >= 0
                    label: Responsive.appBarProfileLabel(bar.userName)
                    iconAsset: "assets/icons/profile.svg"
                    ringed: true
                    onTapped: bar.tabRequested(bar.tabKeys.indexOf("profile"), true)
                }
                Item {
                    visible: bar.homeActions.indexOf("endSpace") >= 0
                    width: 20
                    height: 1
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.tabBar ? 56 : 0
            visible: bar.tabBar !== null
            data: bar.tabBar ? [bar.tabBar] : []
            onWidthChanged: if (bar.tabBar) bar.tabBar.width = width
        }
    }
}
