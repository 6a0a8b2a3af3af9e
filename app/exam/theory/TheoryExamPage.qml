import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "/theory-exam-page": a theory exam written question by question and reviewed after submission.
// The header shows the position and, while the result waits for its marks, "Evaluate result"; the
// pages move only through the controller (400 ms), never by swiping; the action bar floats over
// their lower edge. Leaving before submission with a written answer asks first.
PlatformLayout {
    id: page
    objectName: "theoryExamPage"

    property string routeName
    property string pageName
    // The TheoryExam.
    property var routeArgument
    readonly property alias controller: examState
    readonly property alias calculatorPopup: calculatorSheet
    readonly property alias pagesView: pages
    title: examState.title
    showBackButton: true
    backHandler: function() { examState.requestExit() }
    actions: appBarActions
    maxWidth: 1040

    TheoryExamController {
        id: examState
        objectName: "theoryExamController"
        examArgument: page.routeArgument
        onCloseRequested: {
            if (Router.canPop())
                Router.pop()
            else
                Helpers.goToHomePage()
        }
    }

    Component.onCompleted: examState.start()

    // The calculator's button takes the keys when it is clicked or pressed; once the calculator
    // closes they go to the answer box of the question shown (written in or not), so that typing
    // goes on there and the next Space types a space instead of opening the calculator again.
    function typeOnInTheAnswer() {
        const holder = pages.itemAtIndex(examState.currentIndex) as TheoryQuestionHolder
        if (holder)
            holder.answerField.takeKeys()
    }
    // The system's back request goes through the same question as the back button.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back) {
            event.accepted = true
            examState.requestExit()
        }
    }

    // Made by the app bar's loader; it reaches the page by its id.
    // qmllint disable unqualified
    Component {
        id: appBarActions
        Row {
            spacing: 4
            height: 48
            ExamTimerDisplay {
                anchors.verticalCenter: parent.verticalCenter
                visible: page.controller.timed
                timerController: page.controller
                textColor: Qt.rgba(1, 1, 1, 0.8)
                pixelSize: 16
                rightPadding: 8
            }
            ToolButton {
                objectName: "theoryCalculatorButton"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Calculator"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Calculator"
                ToolTip.delay: 400
                contentItem: MaterialIcon { name: "calculate"; color: Theme.appBarForeground }
                onClicked: page.calculatorPopup.open()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    // qmllint enable unqualified

    // The calculator in a bottom sheet; Escape or a press outside closes it, and the keys go back
    // to the answer.
    Popup {
        id: calculatorSheet
        objectName: "theoryCalculatorSheet"
        parent: Overlay.overlay
        modal: true
        Overlay.modal: DialogVeil {}
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height * 0.8 : 0
        x: 0
        y: parent ? parent.height - height : 0
        exit: Transition {}
        background: Rectangle { color: "black" }
        Loader {
            id: calculatorLoader
            anchors.fill: parent
            active: calculatorSheet.visible
            sourceComponent: Calculator {}
        }
        onOpened: if (calculatorLoader.item) (calculatorLoader.item as Calculator).focusFirstKey()
        onClosed: page.typeOnInTheAnswer()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        // The header.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "theoryPositionText"
                    text: examState.positionText
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.onSurface
                }
                ProgressBar {
                    id: progressBar
                    objectName: "theoryProgressBar"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: examState.progress
                    Accessible.name: "Theory exam progress"
                    Accessible.description: (examState.currentIndex + 1) + " of " + examState.questionCount + " questions"
                    background: Rectangle {
                        implicitHeight: 6
                        radius: 4
                        color: Theme.outlineVariant
                    }
                    contentItem: Item {
                        implicitHeight: 6
                        Rectangle {
                            width: progressBar.visualPosition * parent.width
                            height: parent.height
                            radius: 4
                            color: Theme.primary500
                        }
                    }
                }
            }
            BrandOutlinedButton {
                objectName: "theoryEvaluateButton"
                visible: examState.pending
                enabled: !examState.busy
                label: "Evaluate result"
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "auto_awesome"
                        size: 18
                        color: Theme.primary500
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Evaluate result"
                        font.bold: true
                        color: Theme.primary500
                    }
                }
                onClicked: examState.requestEvaluate()
            }
        }

        // The question pages, moved by the controller only.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: pages
                objectName: "theoryQuestionPages"
                // Above the action bar, which covers nothing of a question.
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: actionButtons.top
                anchors.bottomMargin: 8
                orientation: ListView.Horizontal
                interactive: false
                clip: true
                // The questions either side are made ahead, so that the one moved to takes the
                // keys at once: nothing typed right after Next is lost.
                cacheBuffer: Math.max(1, pages.width)
                boundsBehavior: Flickable.StopAtBounds
                model: examState.questions
                delegate: TheoryQuestionHolder {
                    required property int index
                    required property string questionHtml
                    required property int courseSessionId
                    required property bool hasActivity
                    required property real score
                    required property string attempt
                    required property bool answered
                    required property string comment
                    required property string answerHtml
                    required property string videoLink
                    required property int questionNo
                    width: pages.width // qmllint disable unqualified
                    height: pages.height // qmllint disable unqualified
                    controller: page.controller // qmllint disable unqualified
                    questionIndex: index
                    promptHtml: questionHtml
                    paperId: courseSessionId
                    marked: hasActivity
                    mark: score
                    answerText: attempt
                    hasAnswer: answered
                    examinerComment: comment
                    suggestedHtml: answerHtml
                    videoUrl: videoLink
                    number: questionNo
                }

                NumberAnimation {
                    id: moveAnimation
                    target: pages
                    property: "contentX"
                    duration: 400
                    easing.type: Easing.InQuad
                }
                function moveTo(index) {
                    moveAnimation.stop()
                    moveAnimation.to = index * pages.width + pages.originX
                    moveAnimation.start()
                }
                onWidthChanged: if (!moveAnimation.running) pages.contentX = examState.currentIndex * pages.width + pages.originX
                Connections {
                    target: examState
                    function onCurrentIndexChanged() { pages.moveTo(examState.currentIndex) }
                }
            }

            ExamActionButtons {
                id: actionButtons
                objectName: "theoryActionButtons"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                review: examState.review
                onPrevious: examState.previousPage()
                onNext: examState.nextPage()
                onSubmit: examState.requestSubmit()
            }
        }
    }

    // The mouse's back button is the system's back request.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: examState.requestExit()
    }
}
