import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "/exam-page": the screen on which a learner sits an objective exam and then reviews it. One
// tab per subject, the countdown, the calculator, the question menu and the navigation bar; the
// keys A to D, N, P and S act whatever control holds the focus, but never while a dialog, the
// menu or the calculator is open over the page. Every way out goes through the exit rules.
PlatformLayout {
    id: page
    objectName: "examPage"

    property string routeName
    property string pageName
    // The ExamPageDto.
    property var routeArgument
    readonly property alias pageController: pageState
    readonly property ExamController controller: pageState.controller
    readonly property bool overlayOpen: DialogService.dialogOpen || pageState.asking || questionMenu.opened
                                        || questionMenu.visible || calculatorSheet.opened || calculatorSheet.visible
    readonly property alias calculatorPopup: calculatorSheet
    readonly property alias menuPopup: questionMenu

    title: pageState.title
    showBackButton: true
    backHandler: function() { pageState.requestExit() }
    tabBar: subjectTabs
    actions: appBarActions
    focus: true

    ExamPageController {
        id: pageState
        objectName: "examPageController"
        examArgument: page.routeArgument
        onSubmitted: {
            calculatorSheet.close()
            questionMenu.close()
        }
        onCloseRequested: {
            if (Router.canPop())
                Router.pop()
            else
                Helpers.goToHomePage()
        }
    }

    ExamKeyHandler {
        id: examKeys
        controller: pageState.controller
        onSubmitRequested: pageState.requestKeyboardSubmit()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back) {
            event.accepted = true
            // One that comes while a dialog is still opening goes to that dialog.
            if (!event.isAutoRepeat && !DialogService.answerBack() && !page.overlayOpen)
                pageState.requestExit()
            return
        }
        // Shortcuts of the system (Ctrl+C, Alt+...) are not exam keys.
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        event.accepted = examKeys.handleKey(event.key, event.isAutoRepeat, page.overlayOpen)
                         || (!page.overlayOpen && page.scrollByKey(event.key))
    }
    // The arrows, Page Up/Down, Home and End scroll the subject on screen; true when the key was one
    // of them.
    function scrollByKey(key: int): bool {
        const view = subjectPages.itemAt(subjectTabs.currentIndex) as ExamCoursePage
        if (!view)
            return false
        const step = 48
        const pageStep = Math.max(step, view.shownHeight - step)
        switch (key) {
        case Qt.Key_Down: view.scrollBy(step); return true
        case Qt.Key_Up: view.scrollBy(-step); return true
        case Qt.Key_PageDown: view.scrollBy(pageStep); return true
        case Qt.Key_PageUp: view.scrollBy(-pageStep); return true
        case Qt.Key_Home: view.scrollBy(-Infinity); return true
        case Qt.Key_End: view.scrollBy(Infinity); return true
        }
        return false
    }

    Component.onCompleted: {
        page.forceActiveFocus()
        pageState.startAfterFirstFrame(page.Window.window)
    }
    StackView.onActivated: page.forceActiveFocus()

    ExamSubjectTabs {
        id: subjectTabs
        pageState: pageState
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
                visible: page.pageController.timed
                timerController: page.pageController.controller
                textColor: "white"
                rightPadding: 8
            }
            ToolButton {
                id: calculatorButton
                objectName: "examCalculatorButton"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Calculator"
                ToolTip.visible: (hovered || visualFocus) && !page.overlayOpen
                ToolTip.text: "Calculator"
                ToolTip.delay: 400
                contentItem: MaterialIcon { name: "calculate"; color: Theme.appBarForeground }
                onClicked: page.calculatorPopup.open()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            ToolButton {
                id: menuButton
                objectName: "examMenuButton"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Question menu"
                ToolTip.visible: (hovered || visualFocus) && !page.overlayOpen
                ToolTip.text: "Question menu"
                ToolTip.delay: 400
                contentItem: MaterialIcon { name: "more_vert"; color: Theme.appBarForeground }
                onClicked: page.menuPopup.popup(menuButton, menuButton.width - page.menuPopup.width, menuButton.height)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }

    // qmllint enable unqualified

    ExamQuestionMenu {
        id: questionMenu
        pageState: pageState
    }

    // The calculator in a bottom sheet; each opening starts a new one. Escape or a press outside
    // closes it.
    Popup {
        id: calculatorSheet
        objectName: "examCalculatorSheet"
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
        enter: Transition {
            NumberAnimation {
                property: "y"
                from: calculatorSheet.parent ? calculatorSheet.parent.height : 0
                to: calculatorSheet.parent ? calculatorSheet.parent.height - calculatorSheet.height : 0
                duration: Theme.accessible(200)
            }
        }
        exit: Transition {}
        background: Rectangle { color: "black" }
        Loader {
            id: calculatorLoader
            anchors.fill: parent
            active: calculatorSheet.visible
            sourceComponent: Calculator {}
        }
        onOpened: if (calculatorLoader.item) (calculatorLoader.item as Calculator).focusFirstKey()
    }

    // The subjects, one view each, switched by the tabs; the navigation bar below them, so that its
    // buttons cover nothing of a question.
    Item {
        id: body
        objectName: "examPageBody"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10

        StackLayout {
            id: subjectViews
            objectName: "examSubjectViews"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: navigationBar.top
            anchors.bottomMargin: 4
            currentIndex: subjectTabs.currentIndex

            Repeater {
                id: subjectPages
                model: pageState.subjectCodes.length
                delegate: ExamCoursePage {
                    required property int index
                    controller: page.controller // qmllint disable unqualified
                    subjectIndex: index
                }
            }
        }

        RowLayout {
            id: navigationBar
            objectName: "examNavigationBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            anchors.bottomMargin: 4
            spacing: 0

            QuestionNavButton {
                objectName: "examPreviousButton"
                iconName: "chevron_left"
                label: "Previous question"
                onClicked: if (pageState.controller) pageState.controller.prev(subjectTabs.currentIndex)
            }
            Item { Layout.fillWidth: true }
            QuestionNavButton {
                objectName: "examSubmitButton"
                visible: pageState.showsSubmitButton
                iconName: pageState.submitIcon
                label: pageState.submitLabel
                onClicked: pageState.requestSubmit()
            }
            Item { Layout.fillWidth: true; visible: pageState.showsSubmitButton }
            QuestionNavButton {
                objectName: "examNextButton"
                iconName: "chevron_right"
                label: "Next question"
                onClicked: if (pageState.controller) pageState.controller.next(subjectTabs.currentIndex)
            }
        }
    }

    // The mouse's back button is the system's back request.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: if (!page.overlayOpen) pageState.requestExit()
    }
}
