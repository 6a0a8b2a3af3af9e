import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// "Select Time": a period (AM or PM) and a half-hour slot of the 12-hour clock. Starts from
// dateTime (a local date-time as ISO text) and closes with that date-time at the chosen time (ISO
// text) on "Submit"; closed any other way it gives nothing.
DropDownDialog {
    id: dialog
    objectName: "selectTimeDialog"

    property int dialogId: -1
    property alias dateTime: timeState.dateTime
    readonly property alias timePicker: timeState

    title: "Select Time"
    parent: Overlay.overlay
    anchors.centerIn: parent
    // The overlay is outside the root view: the dialog takes the theme itself.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary500
    implicitWidth: 348
    padding: 24
    topPadding: 8
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    SelectTimeState {
        id: timeState
    }

    header: Label {
        objectName: "selectTimeTitle"
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.pixelSize: 22
        color: Theme.onSurface
    }

    // The period buttons read the dialog's state by id (qmllint cannot follow it into a component).
    // qmllint disable unqualified
    component PeriodButton: Button {
        id: periodButton
        property string period
        readonly property bool current: timeState.period === period
        text: period
        Layout.fillWidth: true
        implicitHeight: 44
        background: Rectangle {
            radius: 10
            color: periodButton.current ? Theme.primary500 : "#E0E0E0"
        }
        contentItem: Label {
            text: periodButton.period
            textFormat: Text.PlainText
            color: periodButton.current ? Theme.onPrimary : "black"
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: timeState.period = period
    }
    // qmllint enable unqualified

    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PeriodButton { objectName: "periodAm"; period: "AM" }
            PeriodButton { objectName: "periodPm"; period: "PM" }
        }
        ComboBox {
            id: timeSlotBox
            objectName: "timeSlotBox"
            Layout.fillWidth: true
            model: timeState.entries
            delegate: ComboBoxEntry { box: timeSlotBox }
            currentIndex: timeState.slotIndex
            onActivated: function(index) { timeState.selectSlot(index) }
            Accessible.name: "Time"
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0
        BrandElevatedButton {
            objectName: "selectTimeSubmit"
            label: "Submit"
            implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
            onClicked: DialogService.close(dialog.dialogId, timeState.resultDateTime)
        }
        Button {
            objectName: "selectTimeCancel"
            text: "Cancel"
            flat: true
            Material.foreground: Theme.dark ? "#FFFFFF" : Theme.primaryText
            onClicked: DialogService.close(dialog.dialogId)
        }
    }
}
