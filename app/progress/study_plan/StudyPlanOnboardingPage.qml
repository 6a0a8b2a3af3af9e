import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// "/study-plan-onboarding": the learner's target, subjects, weekly routine and practice style for
// the personalised daily plan. A stored save closes the page (and the home page's plan reloads).
PlatformLayout {
    id: page
    objectName: "studyPlanOnboardingPage"

    property string routeName
    property string pageName
    readonly property alias controller: setup

    title: "Daily Study Plan"
    subtitle: "Set your target, subjects and weekly routine"
    maxWidth: 860

    StudyPlanOnboardingController {
        id: setup
        objectName: "studyPlanOnboardingController"
        onSaved: Router.pop()
    }

    readonly property var dayNames: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        AsyncStateMessage {
            objectName: "studyPlanLoading"
            anchors.fill: parent
            visible: setup.loading
            type: AsyncStateMessage.Type.Loading
            title: "Preparing your study plan"
        }
        AsyncStateMessage {
            objectName: "studyPlanError"
            anchors.fill: parent
            visible: !setup.loading && setup.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: "Unable to load study plan"
            message: setup.errorText
            actionLabel: "Try again"
            action: function() { setup.retry() }
        }

        Flickable {
            id: scroller
            objectName: "studyPlanForm"
            anchors.fill: parent
            visible: !setup.loading && setup.errorText.length === 0
            contentWidth: width
            contentHeight: form.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: form
                width: scroller.width
                spacing: 18

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: noteText.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.18 : 0.07)
                    Label {
                        id: noteText
                        objectName: "studyPlanNote"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: "Your choices create a flexible daily plan. You can edit them later as your schedule or weak subjects change."
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                }

                // Target
                Label { text: "Target"; font.pixelSize: 17; font.bold: true; color: Theme.onSurface }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label { text: "Target exam"; font.pixelSize: 12; color: Theme.onSurfaceVariant }
                    OutlinedDropdownButton {
                        objectName: "targetExamField"
                        Layout.fillWidth: true
                        items: setup.examContents
                        value: setup.examContentId // qmllint disable type
                        onChosen: function(value) { setup.changeExamContent(value) }
                    }
                }
                GridLayout {
                    objectName: "targetFields"
                    Layout.fillWidth: true
                    columns: form.width >= 600 ? 2 : 1
                    columnSpacing: 16
                    rowSpacing: 12

                    // The two fields share the row equally, whatever message either shows.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        spacing: 4
                        Label { text: "Exam date"; font.pixelSize: 12; color: Theme.onSurfaceVariant; leftPadding: 10 }
                        Button {
                            id: examDateField
                            objectName: "examDateField"
                            Layout.fillWidth: true
                            flat: true
                            implicitHeight: 48
                            topInset: 0
                            bottomInset: 0
                            Accessible.name: "Exam date " + setup.examDateText
                            background: Rectangle {
                                radius: Theme.fieldRadius > 0 ? Theme.fieldRadius : 4
                                color: "transparent"
                                border.width: examDateField.visualFocus ? 2 : 1
                                border.color: examDateField.visualFocus ? Theme.primary500 : "#BDBDBD"
                            }
                            contentItem: RowLayout {
                                spacing: 8
                                MaterialIcon { name: "event"; color: Theme.primary500 }
                                Label {
                                    objectName: "examDateText"
                                    Layout.fillWidth: true
                                    text: setup.examDateText
                                    textFormat: Text.PlainText
                                    color: Theme.onSurface
                                    font.pixelSize: 15
                                }
                            }
                            onClicked: setup.pickExamDate()
                        }
                    }
                    OutlinedTextField {
                        objectName: "targetScoreField"
                        maximumLength: 4
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        label: "Target score"
                        maxLines: 1
                        text: setup.targetScoreText
                        errorText: setup.targetScoreError
                        field.inputMethodHints: Qt.ImhDigitsOnly
                        onEdited: function(text) { setup.targetScoreText = text }
                    }
                }

                // Subjects
                Label { text: "Subjects"; font.pixelSize: 17; font.bold: true; color: Theme.onSurface }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        objectName: "subjectChips"
                        model: setup.subjects
                        delegate: PlanChip {
                            required property var modelData
                            objectName: "subjectChip_" + modelData.id
                            text: modelData.label
                            selected: modelData.selected
                            onClicked: setup.toggleSubject(modelData.id) // qmllint disable unqualified
                        }
                    }
                }

                // Schedule
                Label { text: "Schedule"; font.pixelSize: 17; font.bold: true; color: Theme.onSurface }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: 7
                        delegate: PlanChip {
                            required property int index
                            objectName: "dayChip_" + (index + 1)
                            text: page.dayNames[index] // qmllint disable unqualified
                            selected: setup.studyDays.indexOf(index + 1) >= 0 // qmllint disable unqualified
                            onClicked: setup.toggleDay(index + 1) // qmllint disable unqualified
                        }
                    }
                }
                OutlinedTextField {
                    objectName: "dailyMinutesField"
                    maximumLength: 4
                    Layout.fillWidth: true
                    label: "Daily study time in minutes"
                    maxLines: 1
                    text: setup.dailyMinutesText
                    errorText: setup.dailyMinutesError
                    field.inputMethodHints: Qt.ImhDigitsOnly
                    onEdited: function(text) { setup.dailyMinutesText = text }
                }

                // Known weak subjects
                Label { text: "Known weak subjects"; font.pixelSize: 17; font.bold: true; color: Theme.onSurface }
                Label {
                    objectName: "weakSubjectsEmpty"
                    visible: setup.chosenCount === 0
                    text: "Select subjects first."
                    color: Theme.onSurfaceVariant
                }
                Flow {
                    Layout.fillWidth: true
                    visible: setup.chosenCount > 0
                    spacing: 8
                    Repeater {
                        objectName: "weakChips"
                        model: setup.subjects.filter(function(subject) { return subject.selected }) // qmllint disable type property
                        delegate: PlanChip {
                            required property var modelData
                            objectName: "weakChip_" + modelData.id
                            text: modelData.label
                            selected: modelData.weak
                            onClicked: setup.toggleWeak(modelData.id) // qmllint disable unqualified
                        }
                    }
                }

                // Preferred practice style
                Label { text: "Preferred practice style"; font.pixelSize: 17; font.bold: true; color: Theme.onSurface }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: setup.practiceStyles
                        delegate: PlanChip {
                            required property int index
                            required property string modelData
                            objectName: "styleChip_" + index
                            text: modelData
                            selected: setup.practiceStyle === index // qmllint disable unqualified
                            Accessible.role: Accessible.RadioButton
                            onClicked: setup.setPracticeStyle(index) // qmllint disable unqualified
                        }
                    }
                }

                Label {
                    objectName: "studyPlanFormMessage"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: setup.formMessage
                    textFormat: Text.PlainText
                    color: Theme.dark ? "#EF9A9A" : "#C62828"
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }

                BrandElevatedButton {
                    objectName: "saveStudyPlanButton"
                    Layout.fillWidth: true
                    label: "Save Study Plan"
                    isLoading: setup.saving
                    onClicked: setup.save()
                }
            }
        }
    }
}
