import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Shell

// The home shell's menu: the header (logo and application name), every destination that is not
// a home tab, the theme switch, and the web site and e-mail address. Fixed on the left of the
// desktop layout; the narrow layout opens it as a modal drawer. Below 600 a tap asks the holder
// to close the drawer before the entry acts.
Rectangle {
    id: drawer
    objectName: "sideDrawer"
    readonly property real windowWidth: WindowWidth.value
    readonly property bool desktop: windowWidth >= 1024
    // Read again when the theme, the width or the shell's state changes.
    readonly property var entries: {
        Theme.dark
        HomeShell.tabs
        return SideDrawerMenu.entriesFor(windowWidth)
    }
    signal closeRequested()

    // focusReason: how the entry got the keyboard focus it shows, -1 when it shows none.
    function activate(key, focusReason) {
        if (SideDrawerMenu.closesOnTap(drawer.windowWidth))
            drawer.closeRequested()
        SideDrawerMenu.trigger(key, focusReason)
    }
    // The entry of that key (the first entry for "") takes the keyboard focus for the reason given;
    // false when there is none.
    function focusEntry(key, reason) {
        for (let i = 0; i < entryList.count; ++i) {
            const entry = entryList.itemAt(i)
            if (entry && (key === "" || entry.modelData.key === key)) {
                entry.forceActiveFocus(reason)
                return true
            }
        }
        return false
    }

    implicitWidth: SideDrawerMenu.drawerWidth(windowWidth)
    color: Theme.dark ? "black" : Theme.primary900

    // The wheel over the drawer is the drawer's: what its list does not take (the list at its end,
    // or a list that fits) ends here instead of scrolling the page beside it.
    MouseArea {
        objectName: "sideDrawerWheelStop"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: function(wheel) { wheel.accepted = true }
    }

    Flickable {
        id: list
        objectName: "sideDrawerList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: list.width
            topPadding: 20
            bottomPadding: 20
            spacing: 0

            CircleImage {
                objectName: "drawerHeaderLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 70
                height: 70
                source: CustomParam.logoSource
            }
            Label {
                objectName: "drawerHeaderName"
                width: parent.width
                topPadding: 8
                bottomPadding: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: CustomParam.appName
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: "white"
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            Item { width: 1; height: 6 }

            Repeater {
                id: entryList
                model: drawer.entries
                onItemAdded: function(index, item) { item.activated.connect(drawer.activate) }
                delegate: DrawerItem {
                    id: entry
                    required property var modelData
                    signal activated(string key, int focusReason)
                    objectName: "drawerEntry_" + modelData.key
                    width: parent ? parent.width : 0
                    desktop: WindowWidth.value >= 1024
                    title: modelData.title
                    iconName: modelData.icon
                    highlighted_: modelData.pageIndex >= 0 && App.controller.pageIndex === modelData.pageIndex
                    onClicked: entry.activated(entry.modelData.key, entry.visualFocus ? entry.focusReason : -1)
                }
            }

            Item { width: 1; height: 8 }
            Rectangle {
                width: parent.width
                height: 2
                color: Qt.rgba(1, 1, 1, 0.3)
            }
            Label {
                objectName: "drawerFooterUrl"
                width: parent.width
                topPadding: 10
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                text: CustomParam.appUrl
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.dark ? "#E0E0E0" : "white"
            }
            Label {
                objectName: "drawerFooterEmail"
                width: parent.width
                topPadding: 4
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                text: CustomParam.appEmail
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.dark ? "#E0E0E0" : "white"
            }
        }
    }
}
