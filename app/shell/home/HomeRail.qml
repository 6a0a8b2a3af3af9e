import QtQuick
import BrightPath.Core
import BrightPath.Shell

// The desktop layout's right strip: the tab rail, vertically centred in an outlined box.
Item {
    objectName: "homeRailStrip"
    implicitWidth: 75

    Rectangle {
        anchors.centerIn: parent
        width: 71
        height: rail.implicitHeight + 12
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.outlineVariant
        DesktopNav {
            id: rail
            anchors.centerIn: parent
            tabs: HomeShell.tabs
            currentIndex: HomeShell.desktopIndex
            onTabChosen: position => HomeShell.chooseDesktopTab(position, HomeShell.tabKeys)
        }
    }
}
