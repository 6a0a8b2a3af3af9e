import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The content of a button, delegate or menu item whose text may come from outside the program (a
// server, a content package): the control's text in its font and in the colour the style gives a
// delegate's or a flat button's text, drawn as plain text. The style's own content draws such a
// text as markup. A button centres it (horizontalAlignment: Text.AlignHCenter).
Label {
    required property AbstractButton control
    text: control.text
    textFormat: Text.PlainText
    font: control.font
    color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
