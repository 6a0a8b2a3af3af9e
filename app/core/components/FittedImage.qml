import QtQuick

// A picture that can come from a server, or from a file a server sent (the logos of centres, of
// packages and of the edition's centre), decoded at the size it is drawn, in device pixels, and
// never at the size its file declares: a page of many such pictures holds no more than it shows.
// The source size is given in the item's own units: Qt reads the picture at that size times the
// window's pixel ratio.
// (To fit or fill the box with its proportions kept, Qt reads the picture with one side as long as
// the box's and the other in proportion.)
// Set `picture`, not `source`: nothing is loaded before the image has a size to be drawn at. An
// image as wide as its picture's proportions make it sets `sourceSize.width: 0`, and is decoded
// at its height alone.
Image {
    property url picture

    source: width > 0 && height > 0 ? picture : ""
    sourceSize.width: Math.ceil(width)
    sourceSize.height: Math.ceil(height)
}
