import QtQuick
import QtQuick.Controls

// A placeholder handed on from the root's own property: its users are checked.
Item {
    id: field
    property string hint

    TextField { placeholderText: field.hint }
}
