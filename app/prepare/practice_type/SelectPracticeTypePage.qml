import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/select-practice-type-page": practise an exam content by topic, by year or by class, in the
// objective or the theory variant that the route argument (a SelectPracticeTypeParam) names.
PlatformLayout {
    id: page
    objectName: "selectPracticeTypePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.pageTitle
    maxWidth: 1040

    SelectPracticeTypeController {
        id: pageState
        objectName: "selectPracticeTypeController"
        param: page.routeArgument
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 6
            Label {
                Layout.fillWidth: true
                text: "How would you like to practise?"
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                text: "Choose the approach that best matches what you want to improve today."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            Flow {
                id: cards
                objectName: "practiceTypeCards"
                Layout.fillWidth: true
                spacing: 16
                readonly property int columns: PrepareFormat.practiceTypeColumns(width)
                readonly property real cardWidth: PrepareFormat.practiceTypeCardWidth(width)

                PracticeTypeCard {
                    objectName: "practiceByTopic"
                    width: cards.cardWidth
                    focus: true
                    title: "Practice by Topic"
                    description: "Focus on specific topics, revisit weak areas, and build mastery step by step."
                    iconName: "menu_book"
                    accent: Theme.primary500
                    onClicked: pageState.practiceByTopic()
                }
                PracticeTypeCard {
                    objectName: "practiceByYear"
                    width: cards.cardWidth
                    title: "Practice by Year"
                    description: "Work through past questions from a year of your choice and get exam-ready."
                    iconName: "calendar_month"
                    accent: Theme.accent500
                    onClicked: pageState.practiceByYear()
                }
                PracticeTypeCard {
                    objectName: "practiceByClass"
                    width: cards.cardWidth
                    title: "Practice by Class"
                    description: "Practise the topics and skills taught at a particular class level."
                    iconName: "school"
                    accent: Theme.secondary500
                    onClicked: pageState.practiceByClass()
                }
            }
        }
    }
}
