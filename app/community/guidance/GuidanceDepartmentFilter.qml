pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The department search ("Course of choice"): a field that shows the chosen department, or the
// placeholder "Select Course of choice", and opens a menu (at most 350 high) with a search field
// over the departments in list order. Two departments are the same when their names are equal.
// chosen(id) reports the department picked; the owner changes selected.
ColumnLayout {
    id: filter

    // Departments as {id, name} maps, in list order.
    property var departments: []
    // The chosen department (a map with id and name); empty when none.
    property var selected: ({})
    readonly property bool hasSelection: !!selected && selected.name !== undefined && selected.name !== null
    readonly property string shownName: hasSelection ? selected.name : "Select Course of choice"
    readonly property var matches: GuidanceTexts.filterDepartments(departments, search.text)
    signal chosen(var departmentId)

    spacing: 6

    Label {
        text: "Course of choice"
        font.pixelSize: 13
        font.bold: true
        color: Theme.onSurfaceVariant
    }

    ItemDelegate {
        id: field
        objectName: "departmentField"
        Layout.fillWidth: true
        implicitHeight: 56
        leftPadding: 16
        rightPadding: 12
        Accessible.role: Accessible.ComboBox
        Accessible.name: "Course of choice: " + filter.shownName
        // A delegate takes no focus by itself: the field is a control the keys reach, and Space or
        // Return opens its menu.
        focusPolicy: Qt.StrongFocus
        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) field.clicked() }
        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) field.clicked() }
        ButtonFocusRing {
            button: field
            radius: 12
        }
        background: Rectangle {
            radius: 10
            color: field.hovered ? Theme.surfaceContainerLow : Theme.cardColor
            border.width: popup.visible ? 2 : 1
            border.color: popup.visible ? Theme.primary500 : Theme.outlineVariant
        }
        contentItem: RowLayout {
            spacing: 12
            MaterialIcon {
                name: "menu_book"
                size: 22
                color: Theme.primary500
            }
            Label {
                objectName: "departmentValue"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: filter.shownName
                elide: Text.ElideRight
                font.pixelSize: 16
                color: filter.hasSelection ? Theme.onSurface : Theme.onSurfaceVariant
            }
            MaterialIcon {
                name: popup.visible ? "arrow_drop_up" : "arrow_drop_down"
                color: Theme.onSurfaceVariant
            }
        }
        onClicked: popup.open()
    }

    Popup {
        id: popup
        objectName: "departmentMenu"
        parent: field
        y: field.height + 4
        width: field.width
        height: Math.min(350, implicitHeight)
        padding: 8
        focus: true
        margins: 12
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.accent: Theme.primary500
        Material.foreground: Theme.onSurface
        onOpened: {
            search.text = ""
            search.forceActiveFocus()
        }
        background: Rectangle {
            radius: 10
            color: Theme.dialogBackground
            border.width: 1
            border.color: Theme.outlineVariant
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 6
            TextField {
                id: search
                objectName: "departmentSearch"
                maximumLength: 200
                Layout.fillWidth: true
                placeholderText: "Search"
                color: Theme.onSurface
                placeholderTextColor: Theme.onSurfaceVariant
                leftPadding: 36
                selectByMouse: true
                Accessible.name: "Search Course of choice"
                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: Theme.onSurfaceVariant
                }
                Keys.onReturnPressed: {
                    if (filter.matches.length > 0)
                        list.choose(filter.matches[0])
                }
            }
            ListView {
                id: list
                objectName: "departmentList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: Math.max(48, contentHeight)
                clip: true
                model: filter.matches
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                function choose(department) {
                    popup.close()
                    filter.chosen(department.id)
                }

                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "departmentEntry_" + index
                    width: ListView.view.width
                    height: 44
                    text: modelData.name
                    contentItem: ControlText { control: entry }
                    highlighted: filter.hasSelection && filter.selected.name === modelData.name
                    // Tab from the search field walks the departments; Space or Return picks one.
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) entry.clicked() }
                    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) entry.clicked() }
                    ButtonFocusRing {
                        button: entry
                        inside: true
                    }
                    onClicked: list.choose(modelData)
                }

                Label {
                    objectName: "departmentNoMatch"
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: "No course matches your search"
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
