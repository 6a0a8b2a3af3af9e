import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The frame of a game page: the platform frame, the back action on the app bar's back button and
// on Escape, keyboard scrolling of the page's scroller (arrows, Page Up/Down, Home/End), and the
// keyboard focus on the page when it shows, so that Tab moves into it.
PlatformLayout {
    id: page
    // What the back button and Escape do; closes the page unless the page says otherwise.
    property var backAction: function() { Router.pop() }
    property Flickable scroller: null
    // The page's one app bar action (an icon button with its tooltip); gameAction(actionName) tells
    // the page it was pressed.
    property string actionName
    property string actionIcon
    property string actionTip
    signal gameAction(string name)
    // Keys the page itself answers before the scrolling keys: a function of the key event that
    // returns true when it used the key (the focused control did not).
    property var keyHandler: null
    function triggerGameAction(name) { page.gameAction(name) }
    // Every back action comes here. One that reaches the page while a dialog is still opening (it
    // has not taken the keys yet) goes to that dialog, as it would once the dialog holds them.
    function back() {
        if (DialogService.answerBack())
            return
        const action = page.backAction
        action()
    }

    actions: actionName.length > 0 ? actionComponent : null
    Component {
        id: actionComponent
        GameToolButton {}
    }

    backHandler: function() { page.back() }
    focus: true

    // A held key acts once: its repeats (HeldKeys marks them) reach the key handler and the back
    // action no more; the scroll keys go on scrolling.
    Keys.onEscapePressed: event => { event.accepted = true; if (!event.isAutoRepeat) page.back() }
    Keys.onBackPressed: event => { event.accepted = true; if (!event.isAutoRepeat) page.back() }
    Keys.onPressed: event => {
        if (!event.isAutoRepeat && page.keyHandler && page.keyHandler(event)) {
            event.accepted = true
            return
        }
        if (!page.scroller)
            return
        const step = 48
        const pageStep = Math.max(step, page.scroller.height - step)
        switch (event.key) {
        case Qt.Key_Down: page.scroller.scrollBy(step); break
        case Qt.Key_Up: page.scroller.scrollBy(-step); break
        case Qt.Key_PageDown: page.scroller.scrollBy(pageStep); break
        case Qt.Key_PageUp: page.scroller.scrollBy(-pageStep); break
        case Qt.Key_Home: page.scroller.contentY = 0; break
        case Qt.Key_End: page.scroller.scrollBy(page.scroller.contentHeight); break
        default: return
        }
        event.accepted = true
    }

    StackView.onActivated: page.forceActiveFocus()
    Component.onCompleted: page.forceActiveFocus()
}
