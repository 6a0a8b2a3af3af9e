import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// "Student Profiles": every local profile, the active one marked; switch to one, edit one, or
// add a student. The list is read again whenever the profile form closes.
PlatformLayout {
    id: page
    objectName: "userSwitcherPage"
    // The app-wide state; App.appState when left empty.
    property AppState appState: null
    readonly property alias controller: switcher

    // Opens the profile form: to edit the profile of a row, or (-1) to add one.
    function openProfileForm(row) {
        if (row >= 0)
            formPage.open("/user-profile-form-page", switcher.profileArgument(row))
        else
            formPage.open("/user-profile-form-page")
    }

    title: "Student Profiles"
    subtitle: "Keep each student\u2019s study history separate on this device"
    showBackButton: true
    maxWidth: 760

    UserSwitcherController {
        id: switcher
        objectName: "userSwitcherController"
        appState: page.appState
    }
    PageReturnWatcher {
        id: formPage
        onReturned: switcher.refresh()
    }

    AsyncStateMessage {
        objectName: "switcherLoading"
        anchors.fill: parent
        visible: switcher.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading student profiles"
    }

    AsyncStateMessage {
        objectName: "switcherError"
        anchors.fill: parent
        visible: !switcher.loading && switcher.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Student profiles"
        actionLabel: "Try again"
        action: function() { switcher.retry() }
    }

    Flickable {
        id: flick
        objectName: "switcherList"
        anchors.fill: parent
        visible: !switcher.loading && switcher.errorText.length === 0
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Who is studying?"
                font.bold: true
                font.pixelSize: 20
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: "Choose a profile or add another student to this device."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            Repeater {
                objectName: "profileTiles"
                model: switcher.profiles
                onItemAdded: function(index, item) {
                    item.editRequested.connect(function() { page.openProfileForm(index) })
                    item.switchRequested.connect(function() { switcher.switchTo(index) })
                }
                delegate: UserProfileTile {
                    required property int index
                    required property string localUserId
                    required name
                    required username
                    required initials
                    required profileColor
                    required isBaseUser
                    required isActive
                    required isSwitching
                    objectName: "profileTile_" + index
                    Layout.fillWidth: true
                }
            }
            BrandElevatedButton {
                objectName: "addProfileButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                label: "Add Student Profile"
                iconName: "person_add"
                onClicked: page.openProfileForm(-1)
            }
        }
    }
}
