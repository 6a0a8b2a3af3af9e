import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T

// An entry of a combo box's list, as the style's own entry but drawn as plain text: the entries
// are often names from a server or a content package. box: the combo box. The list's entries
// outlive the box when its page closes (box is null then): they read nothing of it any more.
MenuItem {
    id: entry
    required property T.ComboBox box
    required property var model
    required property int index
    width: ListView.view ? ListView.view.width : implicitWidth
    text: !box || !model ? ""
        : box.textRole ? (Array.isArray(box.model) ? model.modelData[box.textRole] : model[box.textRole])
        : model.modelData
    Material.foreground: !box ? undefined : box.currentIndex === index ? box.Material.accent : box.Material.foreground
    highlighted: box !== null && box.highlightedIndex === index
    hoverEnabled: box !== null && box.hoverEnabled
    contentItem: ControlText { control: entry }
}
