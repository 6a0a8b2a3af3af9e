import QtQuick
import QtQuick.Controls
import BrightPath.Core

// Up to two icon buttons for a page's app bar. The app bar makes them from `component` in its
// own place, so they reach the page only through triggered(name). (The buttons read this object
// by its id from inside the component, which the linter cannot follow.)
// qmllint disable unqualified
Item {
    id: owner
    visible: false

    property string firstName
    property string firstIcon
    property string firstTooltip
    property string secondName
    property string secondIcon
    property string secondTooltip
    signal triggered(string name)

    readonly property Component component: buttons

    Component {
        id: buttons
        Row {
            spacing: 4
            ToolButton {
                objectName: owner.firstName
                ToolTip.visible: hovered
                ToolTip.text: owner.firstTooltip
                Accessible.name: owner.firstTooltip
                contentItem: MaterialIcon { name: owner.firstIcon; color: Theme.appBarForeground }
                onClicked: owner.triggered(owner.firstName)
            }
            ToolButton {
                objectName: owner.secondName
                visible: owner.secondName.length > 0
                ToolTip.visible: hovered
                ToolTip.text: owner.secondTooltip
                Accessible.name: owner.secondTooltip
                contentItem: MaterialIcon { name: owner.secondIcon; color: Theme.appBarForeground }
                onClicked: owner.triggered(owner.secondName)
            }
        }
    }
}
