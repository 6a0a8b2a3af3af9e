import QtQuick
import QtQuick.Controls

Column {
    id: view
    property string name
    property var names: []

    Label { text: view.name } // reported
    Label { text: view.name; textFormat: Text.PlainText }
    Label { text: qsTr("Hello") }
    Label { text: view.names.length > 1 ? "Several" : qsTr("One") + " " + 1 }
    Label { text: view.names.length > 1 ? "Several" : view.name } // reported
    Text { text: qsTr("%1 names").arg(view.names.length) } // reported
    Text {
        text: "<b>" + view.name // reported
              + "</b>"
    }
    Text {
        text: "<b>" + view.name + "</b>" // reported
        textFormat: Text.StyledText
    }
    Text {
        text: "<b>" + view.name + "</b>"
        // own-rich-text: the name is escaped where it is made
        textFormat: Text.StyledText
    }
    TextEdit { text: view.name }
    TextEdit { text: view.name; textFormat: TextEdit.RichText } // reported
    TextArea { placeholderText: view.name + "?" } // reported
    Button { text: view.name } // reported
    Button {
        text: view.name
        contentItem: Label { text: parent.text; textFormat: Text.PlainText }
    }
    ItemDelegate {
        text: view.name
        contentItem: Label { text: parent.text } // reported
    }
    Switch { text: view.name } // reported
    MenuItem { text: view.name } // reported
    ToolTip { text: view.name } // reported
    Dialog { title: view.name } // reported
    Dialog { title: view.name; header: Label { text: "Title" } }
    ComboBox { model: view.names } // reported
    ComboBox { model: ["One", "Two"] }
    ComboBox {
        model: view.names
        delegate: ItemDelegate { text: modelData } // reported
    }
    Caption { text: view.name } // reported
    Caption { text: view.name; textFormat: Text.PlainText }
    PlainCaption { text: view.name }
    PlainCaption { text: view.name; textFormat: Text.RichText } // reported
    Tag { text: view.name } // reported
    Tag { text: "Literal" }
    Tag { plainText: view.name }
    Tag { caption: view.name }
    HintField { hint: view.name + "?" } // reported
    HintField { hint: qsTr("Search") }
    Repeater {
        model: view.names
        delegate: Label { required property string modelData; text: modelData } // reported
    }
    Loader {
        sourceComponent: Component {
            Label { text: view.name } // reported
        }
    }
    InlineCaption { text: view.name } // reported

    component InlineCaption: Label {}
}
