import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content
import BrightPath.Progress
import BrightPath.Shell

// The Home tab's content: welcome, ways to practise and study, the toolkit, the learner's subjects
// and where to get help. One scrolling column, at most 1180 wide and centred, whose grids take
// their column count from the available width.
Item {
    id: mainPage
    objectName: "mainPage"
    // The home shell's dashboard controller.
    property HomeDashboardController controller: null
    // The app-wide state and the edition (App.appState and this build's edition when left empty).
    property AppState appState: null
    property PartnerParams partner: null
    readonly property alias page: page
    readonly property alias scroller: scroller

    readonly property real availableWidth: width
    readonly property int gridColumns: page.gridColumns(availableWidth)

    MainPageController {
        id: page
        objectName: "mainPageController"
        appState: mainPage.appState
        partner: mainPage.partner
    }

    // A faint wash of the primary colour at the top and the tertiary colour at the bottom.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.tint(Theme.background, Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.05))
            }
            GradientStop {
                position: 1
                color: Qt.tint(Theme.background, Qt.rgba(Theme.tertiary.r, Theme.tertiary.g, Theme.tertiary.b, 0.05))
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            objectName: "homeContent"
            width: page.contentWidth(mainPage.availableWidth)
            x: (mainPage.availableWidth - width) / 2
            y: 24
            spacing: 20

            WelcomeHero {
                Layout.fillWidth: true
            }

            // The study-plan card of progress analytics.
            StudyPlanDashboardCard {
                Layout.fillWidth: true
                appState: mainPage.appState
            }

            HomeSection {
                objectName: "sectionStartLearning"
                Layout.fillWidth: true
                overline: "START LEARNING"
                title: "Practise and improve"
                description: "Choose an exam, find a tutor, or search your learning content."
                ActionGrid {
                    objectName: "startLearningGrid"
                    width: parent.width
                    columns: mainPage.gridColumns
                    tiles: page.startLearningTiles
                }
            }

            HomeSection {
                objectName: "sectionBuildKnowledge"
                Layout.fillWidth: true
                overline: "BUILD KNOWLEDGE"
                title: "Study resources"
                description: "Read, revise, and get guided support at your own pace."
                tinted: true
                ActionGrid {
                    objectName: "buildKnowledgeGrid"
                    width: parent.width
                    columns: mainPage.gridColumns
                    tiles: page.buildKnowledgeTiles
                }
            }

            HomeSection {
                objectName: "sectionOpportunities"
                Layout.fillWidth: true
                overline: "FEATURED OPPORTUNITIES"
                title: "Go beyond everyday practice"
                description: "Join a live mock challenge or learn difficult topics through free video lessons."
                PromotionRow {
                    width: parent.width
                    availableWidth: mainPage.availableWidth
                    controller: page
                }
            }

            HomeSection {
                objectName: "sectionToolkit"
                Layout.fillWidth: true
                overline: "MORE WAYS TO GROW"
                title: "Your learning toolkit"
                description: "Track progress, sharpen recall, and build a steady study habit."
                AdditionalFeatures {
                    width: parent.width
                    appState: mainPage.appState
                    partner: mainPage.partner
                }
            }

            // The learner's own setup: preferred subjects and the subject update check.
            Rectangle {
                objectName: "profileSection"
                Layout.fillWidth: true
                implicitHeight: profileColumn.implicitHeight + 40
                radius: 20
                color: Theme.surface
                border.width: 1
                border.color: Theme.outlineVariant

                ColumnLayout {
                    id: profileColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12
                    Label {
                        Layout.fillWidth: true
                        text: "My learning setup"
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.onSurface
                    }
                    UserSubjects {
                        objectName: "userSubjects"
                        Layout.fillWidth: true
                        model: mainPage.controller ? mainPage.controller.userSubjects : null
                        onEditRequested: page.editUserSubjects()
                    }
                    Loader {
                        objectName: "updateCheckerLoader"
                        sourceComponent: UpdateCheckerButton {}
                    }
                }
            }

            HomeSection {
                objectName: "sectionDiscover"
                Layout.fillWidth: true
                overline: "DISCOVER"
                title: "Related packages"
                tinted: true
                Loader {
                    id: relatedPackages
                    objectName: "relatedPackagesLoader"
                    width: parent.width
                    active: page.relatedPackageIds.length > 0
                    visible: active
                    sourceComponent: RelatedPackages {}
                    onLoaded: {
                        const packages = item as RelatedPackages
                        packages.packages = page.relatedPackages
                        packages.activePackageId = page.activePackageId
                    }
                }
                Component.onCompleted: page.loadRelatedPackages()
            }

            ContactDetails {
                Layout.fillWidth: true
                title: "Need help? Talk to us"
            }

            RosteraAd {
                Layout.fillWidth: true
            }
        }
    }
}
