import QtQuick
import QtQuick.Controls

// A type whose root draws its text plain.
Label {
    textFormat: Text.PlainText
}
