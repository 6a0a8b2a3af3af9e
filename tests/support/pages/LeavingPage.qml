import QtQuick
import BrightPath.Core

// A page that counts, in the context property "made", the frames its responsive layout makes.
PlatformLayout {
  title: "Leaving"
  onDesktopChanged: if (!desktop) made.narrowFrames += 1
  ResponsiveLayout {
    width: parent.width; height: 200
    desktop: Component { Item { Component.onCompleted: made.desktop += 1 } }
    mobile: Component { Item { Component.onCompleted: made.mobile += 1 } }
  }
}
