import QtQuick

// Keeps a text area (a TextEdit, which has no maximumLength) at most maximumLength characters:
// what goes past the limit is cut from what was just typed or pasted, just before the cursor.
QtObject {
    id: limit

    required property TextEdit field
    property int maximumLength: 1000

    function clamp() {
        const over = limit.field.length - limit.maximumLength
        if (over <= 0)
            return
        const end = limit.field.cursorPosition >= over ? limit.field.cursorPosition : limit.field.length
        limit.field.remove(end - over, end)
    }

    readonly property Connections watch: Connections {
        target: limit.field
        function onTextChanged() { limit.clamp() }
    }
}
