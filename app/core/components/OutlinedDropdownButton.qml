pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A full-width drop-down in a grey outlined box. items: a list of {value, label}; it shows the
// label of value, or hint when nothing is chosen. Choosing an entry reports its value through
// chosen, never a null one.
ComboBox {
    id: control

    property var value: null
    property string hint
    property var items: []
    signal chosen(var value)

    model: items
    delegate: ComboBoxEntry { box: control }
    textRole: "label"
    valueRole: "value"
    readonly property int valueIndex: {
        if (value === null || value === undefined)
            return -1
        for (let i = 0; i < items.length; ++i) {
            if (items[i].value === value)
                return i
        }
        return -1
    }
    currentIndex: valueIndex
    // A new list of items makes the combo box start again at its first entry: show the value.
    onModelChanged: currentIndex = Qt.binding(function() { return control.valueIndex })
    displayText: currentIndex >= 0 ? currentText : hint
    leftPadding: 15
    rightPadding: 15
    flat: true
    Accessible.name: displayText

    background: Rectangle {
        implicitHeight: 48
        radius: 5
        color: "transparent"
        // The keyboard focus as the outlined text field shows it.
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.primary500 : "#9E9E9E"
    }

    onActivated: function(index) {
        const entry = control.items[index]
        if (entry === undefined || entry.value === null || entry.value === undefined)
            return
        control.chosen(entry.value)
    }
}
