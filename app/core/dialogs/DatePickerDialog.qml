import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// A calendar to choose one day between firstDay and lastDay (ISO texts, "2025-03-10"). It opens
// on initialDay, kept within those days, and closes with the chosen day as an ISO text on "OK"
// (DialogService result), or with nothing on "Cancel". Keys: the arrows move the chosen day by a
// day or a week, Page Up and Page Down by a month, Enter takes it, Escape cancels.
//     DialogService.showForValue("qrc:/BrightPath/Core/dialogs/DatePickerDialog.qml",
//                                { firstDay: "2020-01-01", lastDay: "2025-03-10", initialDay: "2025-03-03" })
Dialog {
    id: dialog
    objectName: "datePickerDialog"

    property int dialogId: -1
    property alias firstDay: pickerState.firstDay
    property alias lastDay: pickerState.lastDay
    property alias initialDay: pickerState.initialDay
    readonly property alias datePicker: pickerState

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    implicitWidth: 352
    padding: 16
    topPadding: 8
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    DatePickerState {
        id: pickerState
    }

    header: Column {
        padding: 24
        bottomPadding: 8
        spacing: 4
        Label {
            objectName: "datePickerTitle"
            text: dialog.title
            textFormat: Text.PlainText
            visible: text.length > 0
            color: Theme.onSurfaceVariant
            font.pixelSize: 13
        }
        Label {
            objectName: "datePickerSelected"
            text: pickerState.selectedLabel
            textFormat: Text.PlainText
            color: Theme.onSurface
            font.pixelSize: 26
        }
    }

    ColumnLayout {
        objectName: "datePickerBody"
        anchors.fill: parent
        spacing: 4
        focus: true
        Keys.onPressed: function(event) {
            switch (event.key) {
            case Qt.Key_Left: pickerState.moveSelection(-1); break
            case Qt.Key_Right: pickerState.moveSelection(1); break
            case Qt.Key_Up: pickerState.moveSelection(-7); break
            case Qt.Key_Down: pickerState.moveSelection(7); break
            case Qt.Key_PageUp: pickerState.moveSelectionMonths(-1); break
            case Qt.Key_PageDown: pickerState.moveSelectionMonths(1); break
            case Qt.Key_Return:
            case Qt.Key_Enter: DialogService.close(dialog.dialogId, pickerState.selectedDay); break
            default: return
            }
            event.accepted = true
        }

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "datePickerPrevious"
                enabled: pickerState.canGoBack
                Accessible.name: "Previous month"
                contentItem: MaterialIcon {
                    name: "chevron_left"
                    color: parent.enabled ? Theme.onSurface : Theme.outline
                }
                onClicked: pickerState.previousMonth()
            }
            Label {
                objectName: "datePickerMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: pickerState.monthLabel
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            ToolButton {
                objectName: "datePickerNext"
                enabled: pickerState.canGoForward
                Accessible.name: "Next month"
                contentItem: MaterialIcon {
                    name: "chevron_right"
                    color: parent.enabled ? Theme.onSurface : Theme.outline
                }
                onClicked: pickerState.nextMonth()
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            delegate: Label {
                required property string shortName
                text: shortName.charAt(0)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
            }
        }

        MonthGrid {
            id: grid
            objectName: "datePickerGrid"
            Layout.fillWidth: true
            month: pickerState.month
            year: pickerState.year
            // The day cells read the picker's state by id (qmllint cannot follow it into a delegate).
            // qmllint disable unqualified
            delegate: Item {
                id: cell
                required property int day
                required property int month
                required property int year
                readonly property bool inMonth: month === grid.month
                readonly property bool selectable: inMonth && pickerState.isSelectable(year, month + 1, day)
                readonly property bool chosen: inMonth && pickerState.selectedDay.length > 0
                                                && pickerState.isSelected(year, month + 1, day)
                objectName: inMonth ? "datePickerDay" + day : ""
                implicitWidth: 40
                implicitHeight: 40
                opacity: inMonth ? 1 : 0

                Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    color: cell.chosen ? Theme.primary500 : "transparent"
                }
                Label {
                    anchors.centerIn: parent
                    text: cell.day
                    textFormat: Text.PlainText
                    color: cell.chosen ? Theme.onPrimary : (cell.selectable ? Theme.onSurface : Theme.outline)
                    opacity: cell.selectable || cell.chosen ? 1 : 0.45
                }
                TapHandler {
                    enabled: cell.selectable
                    onTapped: pickerState.select(cell.year, cell.month + 1, cell.day)
                }
            }
            // qmllint enable unqualified
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0
        BrandElevatedButton {
            objectName: "datePickerOk"
            label: "OK"
            implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
            onClicked: DialogService.close(dialog.dialogId, pickerState.selectedDay)
        }
        Button {
            objectName: "datePickerCancel"
            text: "Cancel"
            flat: true
            Material.foreground: Theme.dark ? "#FFFFFF" : Theme.primaryText
            onClicked: DialogService.close(dialog.dialogId)
        }
    }
}
