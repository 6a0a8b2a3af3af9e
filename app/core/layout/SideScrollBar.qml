import QtQuick
import QtQuick.Controls

// A vertical scroll bar drawn in the margin just right of its Flickable instead of over the right
// edge of the Flickable's content; for a Flickable whose holder leaves room on its right (the page
// frames inset their body). Set it as the Flickable's ScrollBar.vertical, naming the Flickable.
ScrollBar {
    required property Flickable scrolled
    parent: scrolled.parent
    x: scrolled.x + scrolled.width + 1
    y: scrolled.y
    height: scrolled.height
    policy: scrolled.contentHeight > scrolled.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
}
