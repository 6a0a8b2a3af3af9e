import QtQuick
import QtQuick.Controls

// A type that hands its text to an item inside through an alias.
Rectangle {
    property alias text: tagLabel.text
    property alias plainText: plainLabel.text
    property string caption

    Label { id: tagLabel }
    Label { id: plainLabel; textFormat: Text.PlainText }
    Label {
        text: caption // reported
    }
}
