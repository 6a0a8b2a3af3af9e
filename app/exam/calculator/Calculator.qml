import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Exam

// The on-screen calculator of the exam pages, shown in a bottom sheet: the display and five rows
// of keys. Each opening makes a new one, so it starts empty.
Rectangle {
    id: root
    objectName: "calculator"
    color: "black"

    readonly property alias expression: calc.expression
    // The sheet's height: 80 % of the screen's.
    implicitHeight: 0.8 * (Window.window ? Window.window.height : 720)

    CalculatorState { id: calc }

    // Gives the keyboard focus to the first key ("AC").
    function focusFirstKey() {
        const first = keyRepeater.itemAt(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    // Five rows of four keys.
    readonly property var keys: [
        "AC", "<", "", "/",
        "7", "8", "9", "x",
        "4", "5", "6", "-",
        "1", "2", "3", "+",
        "%", "0", ".", "="
    ]

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.margins: 10
                implicitHeight: display.implicitHeight + 24
                color: "#616161"
                border.color: "grey"
                border.width: 2

                Label {
                    id: display
                    objectName: "calculatorDisplay"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: calc.expression
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 25
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideLeft
                    Accessible.name: qsTr("Calculator display")
                }
            }

            GridLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 2
                Layout.rightMargin: 2
                columns: 4
                rowSpacing: 0
                columnSpacing: 0

                Repeater {
                    id: keyRepeater
                    model: root.keys
                    onItemAdded: (index, item) => item.clicked.connect(() => calc.onButtonClick(item.text))
                    delegate: Button {
                        id: key
                        required property string modelData
                        readonly property bool isOperator: modelData === "AC" || "<%/x+-".includes(modelData) && modelData.length === 1
                        readonly property bool isBlank: modelData === ""
                        objectName: "calculatorKey_" + (isBlank ? "blank" : modelData)
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.margins: 8
                        padding: 18
                        text: modelData
                        enabled: !isBlank
                        focusPolicy: isBlank ? Qt.NoFocus : Qt.StrongFocus
                        font.bold: true
                        font.pixelSize: 18
                        font.capitalization: Font.MixedCase
                        Accessible.name: modelData === "<" ? qsTr("Delete last character")
                                       : modelData === "AC" ? qsTr("Clear") : modelData
                        contentItem: Text {
                            text: key.text
                            textFormat: Text.PlainText
                            font: key.font
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: key.isOperator ? "#D9802E" : "white"
                        }
                        background: Rectangle {
                            radius: 12
                            color: key.isBlank ? "transparent"
                                 : key.modelData === "=" ? "#D9802E"
                                 : key.isOperator ? "#272727" : "#191919"
                            border.width: key.visualFocus ? 2 : 0
                            border.color: "white"
                        }
                        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) clicked() }
                        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) clicked() }
                    }
                }
            }
        }
    }
}
