import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// The exam length as two drop-downs side by side: "Hours" 0 to 10 and "Minutes" 0 to 60 in steps
// of 5, each value with two digits.
RowLayout {
    id: root
    property PrepareExamController options

    spacing: 12

    function entries(values) {
        const list = []
        for (let i = 0; i < values.length; ++i)
            list.push({ value: values[i], label: PrepareFormat.twoDigits(values[i]) })
        return list
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        Label {
            text: "Hours"
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        OutlinedDropdownButton {
            objectName: "hoursChoice"
            Layout.fillWidth: true
            items: root.options ? root.entries(root.options.hourValues) : []
            value: root.options ? root.options.hoursShown : null
            Accessible.name: "Hours " + displayText
            onChosen: (value) => root.options.chooseHours(value)
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        Label {
            text: "Minutes"
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        OutlinedDropdownButton {
            objectName: "minutesChoice"
            Layout.fillWidth: true
            items: root.options ? root.entries(root.options.minuteValues) : []
            value: root.options ? root.options.minutesShown : null
            Accessible.name: "Minutes " + displayText
            onChosen: (value) => root.options.chooseMinutes(value)
        }
    }
}
