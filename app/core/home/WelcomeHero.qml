import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The welcome card: badge, headline and line beside the picture from a width of 700, else above
// it; a diagonal gradient of the edition's primary and accent colours, stronger in the dark theme.
Rectangle {
    id: hero
    objectName: "welcomeHero"

    readonly property bool sideBySide: width >= 700
    readonly property real pictureHeight: sideBySide ? 230 : 175

    implicitHeight: layout.implicitHeight + 2 * layout.y
    radius: 24
    border.width: 1
    border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.18)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop {
            position: 0
            color: Qt.tint(Theme.surface, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.42 : 0.16))
        }
        GradientStop {
            position: 1
            color: Qt.tint(Theme.surface, Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, Theme.dark ? 0.34 : 0.12))
        }
    }

    // Over the left-to-right blend, a top-to-bottom one: together they run corner to corner.
    Rectangle {
        anchors.fill: parent
        radius: hero.radius
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.16 : 0.06)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.accent500.r, Theme.accent500.g, Theme.accent500.b, Theme.dark ? 0.16 : 0.06)
            }
        }
    }

    GridLayout {
        id: layout
        objectName: "welcomeLayout"
        x: hero.sideBySide ? 32 : 20
        y: hero.sideBySide ? 28 : 20
        width: hero.width - 2 * x
        columns: hero.sideBySide ? 2 : 1
        columnSpacing: 24
        rowSpacing: 16

        ColumnLayout {
            objectName: "welcomeTexts"
            Layout.fillWidth: !hero.sideBySide
            Layout.preferredWidth: hero.sideBySide ? (layout.width - layout.columnSpacing) * 0.6 : layout.width
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            Label {
                objectName: "welcomeBadge"
                text: "READY WHEN YOU ARE"
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 1.2
                color: Theme.dark ? Theme.primary : Theme.primary500
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.28 : 0.12)
                }
            }
            Label {
                objectName: "welcomeHeadline"
                Layout.fillWidth: true
                text: "Learn with clarity.\nPractise with confidence."
                font.pixelSize: hero.sideBySide ? 34 : 26
                font.bold: true
                lineHeight: 1.15
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: "Everything you need to prepare, improve, and feel ready for exam day."
                font.pixelSize: 15
                lineHeight: 1.3
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
        }
        Image {
            objectName: "welcomePicture"
            Layout.fillWidth: !hero.sideBySide
            Layout.preferredWidth: hero.sideBySide ? (layout.width - layout.columnSpacing) * 0.4 : layout.width
            Layout.preferredHeight: hero.pictureHeight
            source: Assets.assetUrl("assets/images/cartoon-students-reading-book.png")
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: "Students studying together"
        }
    }
}
