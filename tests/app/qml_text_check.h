#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finds the texts of QML files that a view could draw as markup although they are not the
// program's own words. Qt draws a Text or Label whose textFormat is not set as rich text once the
// text looks like markup (bold, links, and pictures fetched from any address), and the controls of
// Qt Quick Controls draw their text that way too (a button, menu item or delegate, a check box, a
// dialog's or group box's title, the entries of a combo box, a placeholder). So every text bound
// to anything but a literal of the source must reach a plain-text sink:
//   - a string literal, a number, qsTr() of one, a sum of them, or a choice (a ? b : c) between
//     them may go anywhere;
//   - Text, Label: textFormat: Text.PlainText on the item (or on the root of the file the item's
//     type comes from); TextEdit and TextArea are plain unless their textFormat says otherwise;
//   - a control that draws its text itself (Button, ItemDelegate, MenuItem, CheckBox, a ToolTip
//     item, ...): a contentItem of its own, whose text is then checked in turn;
//   - a Dialog's or GroupBox's title: a header (label) of its own;
//   - a ComboBox whose model is not a literal: a delegate of its own;
//   - a placeholder text: a literal, or a property of the file's root object, whose values are
//     then checked where that type is used.
// A type that a file of the checked set defines (File.qml, or an inline component) is followed: it
// draws a property as its root item's type does, unless the root sets the plain form, and an
// alias of it as the aliased item does. A property that the file declares itself is checked where
// the file binds it to an item.
// The tool tip attached to any item (ToolTip.text) is one shared item per view, which the root of
// the view makes plain (AppRoot.qml); it is not checked here.
// Rich text that is the program's own (the question HTML the program cleans, or a text that
// escapes what it takes from outside) carries the marker "own-rich-text" in a comment on the line
// of its textFormat binding or on the line above it.
// Texts set from script (item.text = value) are not seen.
struct QmlTextFinding
{
    QString file;
    int line = 0;
    QString property; // "Label.text"
    QString code;     // what it is bound to
    QString advice;

    QString toString() const;
};

struct QmlTextCheck
{
    QList<QmlTextFinding> findings;
    QString error; // why the files could not be read; empty when they were
};

// Parses the files with Qt's QML code model (the qmldom tool) and checks every text binding.
QmlTextCheck checkQmlTexts(const QStringList &files);
