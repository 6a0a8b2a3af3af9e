import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One day of the streak calendar or week strip: a tick on a study day, else the day's number;
// a missed day is tinted in the month calendar (a day before the learner's first study day is no
// part of a streak and stays plain), today is ringed.
Rectangle {
    property int day
    property string dayState
    property bool isToday
    property bool weekStyle: false
    property color activeColor: Theme.primary500
    property color missedColor: Qt.rgba(Theme.errorContainer.r, Theme.errorContainer.g, Theme.errorContainer.b, 0.55)
    width: 34
    height: 34
    radius: 17
    color: dayState === "active" ? activeColor
         : (dayState === "missed" && !weekStyle ? missedColor : "transparent")
    border.width: isToday ? 2 : 0
    border.color: Theme.onSurface
    MaterialIcon {
        anchors.centerIn: parent
        visible: parent.dayState === "active"
        name: "check"
        size: 20
        color: "white"
    }
    Label {
        anchors.centerIn: parent
        visible: parent.dayState !== "active"
        text: String(parent.day)
        textFormat: Text.PlainText
        color: Theme.onSurface
        opacity: parent.dayState === "upcoming" ? (parent.weekStyle ? 0.5 : 0.4) : 1
    }
}
