import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The guidance entry ("Career Guide" of the side drawer): three flows that share the guidance
// state this page owns. The state is made with the page (which starts the one load of the
// department list) and goes away with it; every step page gets it as guidanceState.
GuidanceScreen {
    id: page
    objectName: "selectGcOptions"

    readonly property alias guidanceState: guidanceState

    title: "Guidance"
    heading: "Choose guidance"
    hideContinue: true
    showProgress: false

    GuidanceState {
        id: guidanceState
        objectName: "guidanceState"
    }

    function open(route: string) {
        Router.push(route, guidanceState)
    }

    Label {
        Layout.fillWidth: true
        text: "Plan your next step with confidence"
        font.bold: true
        font.pixelSize: 16
        wrapMode: Text.Wrap
        color: Theme.onSurface
    }
    Label {
        Layout.fillWidth: true
        text: "Explore institutions, understand a department, or discover career paths."
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
    }

    Flow {
        id: options
        objectName: "guidanceOptions"
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 12
        readonly property real cardWidth: GuidanceTexts.optionCardWidth(width)

        GuidanceOption {
            objectName: "guidanceOptionSchoolFinder"
            width: options.cardWidth
            glyph: "account_balance"
            title: "School Finder"
            description: "Find institutions that offer the course you want to study."
            onClicked: page.open("/guidance-select-university-page")
        }
        GuidanceOption {
            objectName: "guidanceOptionDepartment"
            width: options.cardWidth
            glyph: "menu_book"
            title: "Department Guidance"
            description: "Review department summaries and entry requirements."
            onClicked: page.open("/guidance-department-page")
        }
        GuidanceOption {
            objectName: "guidanceOptionCareer"
            width: options.cardWidth
            glyph: "work"
            title: "Career Guide"
            description: "Explore career options and narrow down your direction."
            onClicked: page.open("/guidance-career-page")
        }
    }

    // One option: icon tile, title, description and chevron; the whole card is tappable.
    component GuidanceOption: ItemDelegate {
        id: option
        property string glyph
        property string title
        property string description
        padding: 16
        Accessible.role: Accessible.Button
        Accessible.name: title
        // A delegate takes no focus by itself: this one is a control the keys reach.
        focusPolicy: Qt.StrongFocus
        ButtonFocusRing { button: option; inside: true; radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12 }
        background: Rectangle {
            radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
            color: option.hovered ? Theme.surfaceContainerLow : Theme.cardColor
            border.width: 1
            border.color: Theme.outlineVariant
        }
        contentItem: RowLayout {
            spacing: 14
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 48
                implicitHeight: 48
                radius: 12
                color: Theme.primaryContainer
                MaterialIcon {
                    anchors.centerIn: parent
                    name: option.glyph
                    color: Theme.primary500
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: option.title
                    font.bold: true
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: option.description
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
            }
            MaterialIcon {
                name: "chevron_right"
                color: Theme.onSurfaceVariant
            }
        }
    }
}
