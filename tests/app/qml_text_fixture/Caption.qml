import QtQuick
import QtQuick.Controls

// A type of the checked files whose root draws its text as the Label it is.
Label {
    font.bold: true
}
