import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Creates a local student profile (no argument) or edits a stored one (a User as argument).
// Closes once the profile is stored; a failed store keeps the form filled with its message.
PlatformLayout {
    id: page
    objectName: "userProfileFormPage"
    // The route's optional User.
    property var routeArgument
    // The app-wide state; App.appState when left empty.
    property AppState appState: null
    readonly property alias form: form

    title: form.isEditing ? "Edit Profile" : "Add Profile"
    subtitle: "Each student gets separate progress, results and recommendations"
    showBackButton: true
    maxWidth: 760

    UserProfileForm {
        id: form
        objectName: "userProfileForm"
        appState: page.appState
        user: page.routeArgument
        onSaved: Router.pop()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: card.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: SideScrollBar { scrolled: flick }

        Rectangle {
            id: card
            width: flick.width
            implicitHeight: column.implicitHeight + 40
            radius: 14
            color: Theme.cardColor
            border.width: 1
            border.color: Theme.outlineVariant

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: card.width - 40
                spacing: 14

                Label {
                    objectName: "profileFormHeading"
                    Layout.fillWidth: true
                    text: form.isEditing ? "Update student details" : "Create a student profile"
                    font.pixelSize: 20
                    font.bold: true
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: "Each student gets a separate local profile on this device."
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                OutlinedTextField {
                    id: nameField
                    objectName: "nameField"
                    maximumLength: 100
                    Layout.fillWidth: true
                    label: "Name"
                    maxLines: 1
                    text: form.name
                    errorText: form.nameError
                    onEdited: function(text) { form.name = text }
                    onSubmitted: usernameField.field.forceActiveFocus()
                }
                OutlinedTextField {
                    id: usernameField
                    objectName: "usernameField"
                    maximumLength: 50
                    Layout.fillWidth: true
                    label: "Username"
                    maxLines: 1
                    text: form.username
                    errorText: form.usernameError
                    onEdited: function(text) { form.username = text }
                    onSubmitted: phoneField.field.forceActiveFocus()
                }
                OutlinedTextField {
                    id: phoneField
                    objectName: "phoneField"
                    maximumLength: 20
                    Layout.fillWidth: true
                    label: "Phone Number"
                    maxLines: 1
                    field.inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: form.phone
                    errorText: form.phoneError
                    onEdited: function(text) { form.phone = text }
                    onSubmitted: emailField.field.forceActiveFocus()
                }
                OutlinedTextField {
                    id: emailField
                    objectName: "emailField"
                    maximumLength: 254
                    Layout.fillWidth: true
                    label: "Email (optional)"
                    maxLines: 1
                    field.inputMethodHints: Qt.ImhEmailCharactersOnly
                    text: form.email
                    onEdited: function(text) { form.email = text }
                    onSubmitted: emailField.field.focus = false
                }

                Label {
                    text: "Country"
                    color: Theme.onSurface
                }
                OutlinedDropdownButton {
                    objectName: "countryDropdown"
                    Layout.fillWidth: true
                    items: UserProfileText.countryItems
                    value: form.country
                    onChosen: function(value) { form.country = value }
                }
                Label {
                    text: "Gender"
                    color: Theme.onSurface
                }
                OutlinedDropdownButton {
                    objectName: "genderDropdown"
                    Layout.fillWidth: true
                    items: UserProfileText.genderItems
                    value: form.gender.length > 0 ? form.gender : null
                    onChosen: function(value) { form.gender = value }
                }

                Label {
                    text: "Profile color"
                    color: Theme.onSurface
                }
                Row {
                    objectName: "colorSwatches"
                    spacing: 12
                    Repeater {
                        model: form.colors
                        onItemAdded: function(index, item) {
                            item.chosen = Qt.binding(function() { return form.colorIndex === index })
                            item.tapped.connect(function() { form.colorIndex = index })
                        }
                        delegate: Rectangle {
                            id: swatch
                            required property color modelData
                            required property int index
                            property bool chosen: false
                            signal tapped()
                            objectName: "colorSwatch_" + index
                            width: 42
                            height: 42
                            radius: 21
                            color: modelData
                            border.width: chosen ? 3 : 0
                            border.color: "black"
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: "Profile color " + (index + 1)
                            Accessible.checked: chosen
                            // A stop of the keys: Space or Return chooses it, as a click does; a
                            // click takes no focus, so the ring shows the keyboard's alone.
                            activeFocusOnTab: true
                            Keys.onSpacePressed: swatch.tapped()
                            Keys.onReturnPressed: swatch.tapped()
                            Keys.onEnterPressed: swatch.tapped()
                            Rectangle {
                                objectName: "swatchFocusRing"
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: width / 2
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.onSurface
                                visible: swatch.activeFocus
                            }
                            MaterialIcon {
                                objectName: "swatchCheck"
                                anchors.centerIn: parent
                                visible: swatch.chosen
                                name: "check"
                                size: 22
                                color: "white"
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: swatch.tapped()
                            }
                        }
                    }
                }

                BrandElevatedButton {
                    objectName: "saveProfileButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    label: form.isEditing ? "Save Changes" : "Create Profile"
                    isLoading: form.saving
                    onClicked: form.submit()
                }
            }
        }
    }
}
