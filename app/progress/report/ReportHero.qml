import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The report's summary on the brand gradient: the range, one sentence, the strongest subject and
// the readiness movement.
Rectangle {
    id: hero
    required property ProgressReportPageController controller
    objectName: "reportHero"
    radius: 18
    implicitHeight: heroColumn.implicitHeight + 40
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.primary700 }
        GradientStop { position: 1; color: Theme.primary500 }
    }
    ColumnLayout {
        id: heroColumn
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 8
        Label {
            objectName: "heroDateLabel"
            text: hero.controller.dateLabel
            textFormat: Text.PlainText
            color: "#E6FFFFFF"
            font.pixelSize: 13
        }
        Label {
            objectName: "heroSummaryText"
            Layout.fillWidth: true
            text: hero.controller.summaryText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            ReportPill {
                objectName: "heroStrongestPill"
                width: Math.min(implicitWidth, heroColumn.width)
                iconName: "emoji_events"
                text: hero.controller.strongestSubject
            }
            ReportPill {
                objectName: "heroReadinessPill"
                width: Math.min(implicitWidth, heroColumn.width)
                iconName: hero.controller.readinessRising ? "trending_up" : "trending_down"
                text: hero.controller.readinessPill
            }
        }
    }
}
