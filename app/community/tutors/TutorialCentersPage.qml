import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The tutorial-centre finder ("Tutorial Centers" or "Online Classes"): state and LGA filters over
// the centres the main server lists for them; pushed without a route by "Get a Tutor".
PlatformLayout {
    id: page
    objectName: "tutorialCentersPage"

    property string routeName
    property string pageName
    property string pageTitle: "Tutorial Centers"
    readonly property alias controller: pageState
    // The width of one centre card: half the result area (less the gap) in two columns.
    readonly property real cardWidth: results.columns === 2 ? (grid.width - 12) / 2 : grid.width

    title: pageTitle
    subtitle: "Find learning support and contact providers directly"
    maxWidth: 1200

    TutorialCentersController {
        id: pageState
        objectName: "tutorialCentersController"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Rectangle {
            objectName: "centerFilters"
            Layout.fillWidth: true
            implicitHeight: filters.implicitHeight + 32
            radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
            color: Theme.cardColor
            border.width: 1
            border.color: Theme.outlineVariant

            GridLayout {
                id: filters
                x: 16
                y: 16
                width: parent.width - 32
                columns: width >= 640 ? 3 : 1
                columnSpacing: 12
                rowSpacing: 10
                OutlinedDropdownButton {
                    objectName: "stateDropdown"
                    Layout.fillWidth: true
                    hint: "Select State"
                    items: pageState.stateItems
                    value: pageState.state.length > 0 ? pageState.state : null
                    onChosen: (value) => pageState.chooseState(value)
                }
                OutlinedDropdownButton {
                    objectName: "lgaDropdown"
                    Layout.fillWidth: true
                    hint: "Select LGA"
                    items: pageState.lgaItems
                    value: pageState.lga.length > 0 ? pageState.lga : null
                    onChosen: (value) => pageState.chooseLga(value)
                }
                BrandElevatedButton {
                    objectName: "findCentres"
                    label: "Find centres"
                    iconName: "search"
                    enabled: pageState.canSearch && !pageState.loading
                    onClicked: pageState.find()
                }
            }
        }

        Item {
            id: results
            objectName: "centerResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int columns: TutorPages.centerColumns(width, Theme.textScale)

            AsyncStateMessage {
                objectName: "centersLoading"
                anchors.fill: parent
                visible: pageState.loading
                type: AsyncStateMessage.Type.Loading
                title: "Finding tutorial centers"
            }
            AsyncStateMessage {
                objectName: "centersError"
                anchors.fill: parent
                visible: !pageState.loading && pageState.errorText.length > 0
                type: AsyncStateMessage.Type.Error
                title: "Unable to load tutorial centers"
                message: pageState.errorText
                actionLabel: "Try again"
                action: function() { pageState.retry() }
            }
            AsyncStateMessage {
                objectName: "centersEmpty"
                anchors.fill: parent
                visible: !pageState.loading && pageState.errorText.length === 0 && pageState.centers.count === 0
                type: AsyncStateMessage.Type.Empty
                title: "No centres found"
                message: "Try another location or check again later."
            }
            Flickable {
                id: scroller
                objectName: "centerList"
                anchors.fill: parent
                visible: !pageState.loading && pageState.errorText.length === 0 && pageState.centers.count > 0
                contentWidth: width
                contentHeight: grid.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Grid {
                    id: grid
                    objectName: "centerGrid"
                    width: scroller.width
                    columns: results.columns
                    columnSpacing: 12
                    rowSpacing: 12
                    Repeater {
                        model: pageState.centers
                        onItemAdded: function(index, item) {
                            item.width = Qt.binding(function() { return page.cardWidth })
                        }
                        delegate: CenterCard {}
                    }
                }
            }
        }
    }
}
