import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The app bar of the narrow page frame: primary 700 (the theme's app bar colour in the dark theme),
// white text and icons, the back button when the page can be closed, the title (and subtitle in
// accent 200), the actions, the tab bar below.
ToolBar {
    id: bar
    property string title
    property string subtitle
    property Component actions: null
    property Item tabBar: null
    property bool canClose: Router.depth > 1
    // Runs instead of closing the page when given (a page with its own exit rules).
    property var backHandler: null

    readonly property real toolbarHeight: subtitle.length > 0 ? 76 : 56
    implicitHeight: toolbarHeight + (tabBar ? tabBar.implicitHeight : 0)
    Material.elevation: 0
    Material.foreground: "white"

    background: Rectangle { color: Theme.dark ? Theme.appBarBackground : Theme.primary700 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.toolbarHeight
            spacing: 4

            ToolButton {
                objectName: "appBarBack"
                visible: bar.canClose
                contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
                onClicked: {
                    const handler = bar.backHandler
                    if (typeof handler === "function")
                        handler()
                    else
                        Router.pop()
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: bar.canClose ? 0 : 16
                spacing: 4
                Label {
                    objectName: "appBarTitle"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: bar.title
                    color: "white"
                    font.bold: true
                    font.pixelSize: 20
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    objectName: "appBarSubtitle"
                    Layout.fillWidth: true
                    visible: bar.subtitle.length > 0
                    textFormat: Text.PlainText
                    text: bar.subtitle
                    color: Theme.accent200
                    font.pixelSize: 15
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Loader {
                sourceComponent: bar.actions
            }
        }
        Item {
            id: tabHolder
            Layout.fillWidth: true
            Layout.preferredHeight: bar.tabBar ? bar.tabBar.implicitHeight : 0
            visible: bar.tabBar !== null
            data: bar.tabBar ? [bar.tabBar] : []
            onWidthChanged: if (bar.tabBar) bar.tabBar.width = width
        }
    }
}
