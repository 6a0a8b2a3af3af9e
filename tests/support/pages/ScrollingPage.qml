import QtQuick

// One long scrolling column, 4000 high: what a wheel that escapes a drop-down would move.
Flickable {
    objectName: "scrollingPage"
    contentHeight: 4000
    Rectangle { width: 200; height: 4000; color: "#e0e0e0" }
}
