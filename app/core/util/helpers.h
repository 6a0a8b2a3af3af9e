#pragma once

#include <QColor>
#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

// Small operations shared by every subsystem: messages, references, date texts, interval lists,
// the clipboard, tag stripping and asset probing. Static in C++, and a singleton in QML.
class AppGlobalProvider;
class ExamContent;

class Helpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Helpers(QObject *parent = nullptr) : QObject(parent) {}

    // A global snack bar titled "Notification".
    Q_INVOKABLE static void showMessageWithGet(const QString &message);
    // A snack bar of the page; with an action it carries a "Here" button that runs it.
    static void showMessage(const QString &message, std::function<void()> action = {});

    // Milliseconds since the epoch followed by a ten-digit random number.
    Q_INVOKABLE static QString generateReference();
    // The given date-time, else now, as "yyyy-MM-dd HH:mm:ss".
    static QString getCurrentDateTime(std::optional<QDateTime> dateTime = std::nullopt);
    Q_INVOKABLE static QString dateToString(const QDateTime &dateTime);
    // Whether the program's text asset at the path can be read.
    Q_INVOKABLE static bool textAssetExists(const QString &path);
    // The file of a program asset ("assets/images/...") as a URL for an image source; empty for
    // a path outside the asset folder.
    Q_INVOKABLE static QUrl assetUrl(const QString &path);
    // Whether the program holds the QML view at a "qrc:" URL (a view of a layer that may not be
    // linked, such as the content layer's views in a core-only test).
    Q_INVOKABLE static bool viewExists(const QUrl &url);
    // step, 2*step, ... up to max, then max itself when the last value falls short of it.
    Q_INVOKABLE static QList<int> getIntervalList(int max, int step = 10);
    // The text with every "<...>" removed; character entities stay as they are.
    Q_INVOKABLE static QString removeHtmlTags(const QString &text);
    // Puts the text on the clipboard and says so ("Text copied" unless a message is given).
    Q_INVOKABLE static void copyToClipboard(const QString &text, const QString &message = QString());

    // Where the learner goes once start-up or the details form is done: with no active package,
    // or no package setting, the package picker replaces the splash page or the first-run details
    // form and goes on top of any other page; otherwise every page is removed and "/home" is the
    // only page.
    Q_INVOKABLE static void goToHomePage();
    // The page view of the package picker (installed by the content layer; a placeholder until then).
    static void setPackagePickerPage(const QUrl &page);
    static QUrl packagePickerPage();

    // Asks which exam content of the active package the learner means (skipping the question
    // when there is no real choice) and runs the action with it, at most once. The subtitle names
    // the caller's feature. The content layer installs the chooser; until then nothing happens.
    using ExamContentAction = std::function<void(const ExamContent &)>;
    using ExamContentChooser = std::function<void(ExamContentAction action, const QString &subtitle)>;
    static void showExamContentSelectDialog(ExamContentAction action, const QString &subtitle = QString());
    // From QML: action(examContent, examContentId); examContent is the ExamContent itself, ready
    // to be a route argument.
    Q_INVOKABLE void showExamContentSelectDialog(const QJSValue &action, const QString &subtitle = QString());
    static void setExamContentChooser(ExamContentChooser chooser);

    // Whether the readiness estimate can be shown: true when the learner has preferred subjects
    // in the active package. Otherwise (also without a package or a provider, or when the
    // subjects cannot be read) it says "Kindly update your profile with your subjects." with a
    // "Here" action that opens the learner's details form, and answers false.
    static QCoro::Task<bool> canShowReadinessScore(AppGlobalProvider *provider);
};

// Text capitalisation, the rounding rule for scores, subject icons and a muted grey.
class K : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)

public:
    explicit K(QObject *parent = nullptr) : QObject(parent) {}

    // To the nearest 0.05, half away from zero.
    Q_INVOKABLE static double roundToDecimal(double value);
    // "" for an empty text, else the first character upper-cased and the rest lower-cased.
    Q_INVOKABLE static QString ucfirst(const QString &text);
    // The Material icon name for a subject (by its lower-cased name); "menu_book" for any other.
    Q_INVOKABLE static QString getSubjectIcon(const QString &subjectName);
    // Grey 600: unselected items of the bottom navigation bar.
    static QColor textColor() { return QColor(0x75, 0x75, 0x75); }
};

// The colour of a performance percentage.
class ExamProps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ExamProps(QObject *parent = nullptr) : QObject(parent) {}

    // Red 700 below 41, green 700 from 71, deep orange 400 in between.
    Q_INVOKABLE static QColor performanceColor(double percent);
};
