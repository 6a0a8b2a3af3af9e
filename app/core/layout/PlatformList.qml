import QtQuick

// A scrolling list of itemCount items made by the delegate, with 70 px of free space after the last
// one so that a floating button never covers it.
ListView {
    id: list
    property int itemCount: 0
    model: itemCount
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    footer: Item { objectName: "platformListEndSpace"; width: ListView.view ? ListView.view.width : 0; height: 70 }
}
