import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// An entry of a combo box's list, as the style's own entry but drawn as plain text: the entries
// are often names from a server or a content package. box: the combo box.
MenuItem {
    id: entry
    required property ComboBox box
    required property var model
    required property int index
    width: ListView.view ? ListView.view.width : implicitWidth
    text: box.textRole ? (Array.isArray(box.model) ? model.modelData[box.textRole] : model[box.textRole])
                       : model.modelData
    Material.foreground: box.currentIndex === index ? box.Material.accent : box.Material.foreground
    highlighted: box.highlightedIndex === index
    hoverEnabled: box.hoverEnabled
    contentItem: ControlText { control: entry }
}
