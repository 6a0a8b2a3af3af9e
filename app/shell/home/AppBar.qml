import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Shell

// The narrow home layout's app bar: the drawer's menu button, the tab's title in the brand
// colour, the streak and notification buttons.
ToolBar {
    id: bar
    objectName: "appBar"
    property AppState appState: null
    property string title
    // byKeys: the menu button was pressed by the keys (it showed the focus).
    signal menuRequested(bool byKeys)

    implicitHeight: 60
    Material.elevation: 0
    background: Rectangle { color: "transparent" }

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: 8
        spacing: 6

        ToolButton {
            id: menuButton
            objectName: "appBarMenuButton"
            contentItem: MaterialIcon { name: "menu"; color: Theme.primary500 }
            Accessible.name: "Open the menu"
            onClicked: bar.menuRequested(menuButton.visualFocus)
            ButtonFocusRing { button: menuButton }
        }
        Label {
            objectName: "homeAppBarTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: bar.title
            elide: Text.ElideRight
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary500
        }
        StreakButton {}
        NotificationButton {
            appState: bar.appState
            size: 44
        }
    }
}
