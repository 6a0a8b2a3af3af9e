import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The learner's details: the first-run form (no argument) or the active profile's details
// (the app-wide user as argument). Saving stores them and leaves: back in edit mode, on to the
// package picker or home on first run. A failed save stays here, filled, with its message.
PlatformLayout {
    id: page
    objectName: "userDetailsPage"
    // The route's optional User.
    property var routeArgument
    // The app-wide state; App.appState when left empty.
    property AppState appState: null
    readonly property alias form: form

    title: form.forEdit ? "Edit Profile" : "Welcome"
    subtitle: form.forEdit ? "Keep your student details up to date" : "Tell us a little about the student using this app"
    showBackButton: form.forEdit
    maxWidth: 760

    UserDetailsForm {
        id: form
        objectName: "userDetailsForm"
        appState: page.appState
        user: page.routeArgument
        onSaved: {
            if (form.forEdit)
                Router.pop()
            else
                Helpers.goToHomePage()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 14

            Rectangle {
                objectName: "detailsInfoBox"
                visible: !form.forEdit
                Layout.fillWidth: true
                implicitHeight: infoRow.implicitHeight + 24
                radius: 10
                color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.1)
                RowLayout {
                    id: infoRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    MaterialIcon {
                        name: "person"
                        color: Theme.primary500
                        Layout.alignment: Qt.AlignTop
                    }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "These details personalize results, study plans and support. You can update them later."
                        color: Theme.onSurface
                    }
                }
            }
            Button {
                objectName: "skipButton"
                visible: !form.forEdit
                Layout.alignment: Qt.AlignRight
                flat: true
                text: "Skip for now"
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.primary500
                enabled: !form.busy
                onClicked: form.skip()
            }

            OutlinedTextField {
                id: nameField
                objectName: "nameField"
                maximumLength: 100
                Layout.fillWidth: true
                label: "Name"
                prefixIcon: "person"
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
                onSubmitted: referrerField.field.forceActiveFocus()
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
                text: "Type"
                color: Theme.onSurface
            }
            OutlinedDropdownButton {
                objectName: "typeDropdown"
                Layout.fillWidth: true
                items: UserProfileText.accountTypeItems
                value: form.type.length > 0 ? form.type : null
                onChosen: function(value) { form.type = value }
            }

            OutlinedTextField {
                id: referrerField
                objectName: "referrerField"
                maximumLength: 20
                Layout.fillWidth: true
                label: "Referrer Phone No (optional)"
                maxLines: 1
                field.inputMethodHints: Qt.ImhDialableCharactersOnly
                text: form.referrer
                onEdited: function(text) { form.referrer = text }
                onSubmitted: form.submit()
            }
            Label {
                Layout.fillWidth: true
                text: "Phone no of the person that referred you to this app"
                font.italic: true
                font.pixelSize: 12
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            BrandElevatedButton {
                objectName: "saveDetailsButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                label: form.forEdit ? "Save profile" : "Continue"
                isLoading: form.busy
                onClicked: form.submit()
            }
        }
    }
}
