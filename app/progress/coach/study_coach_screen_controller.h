#pragma once

#include "study_coach_response.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class StudyCoachEngine;

enum class StudyCoachMessageRole { coach, student };

// One line of the chat.
struct StudyCoachMessage
{
    QString id;
    StudyCoachMessageRole role = StudyCoachMessageRole::coach;
    QString text;
    std::vector<StudyCoachSuggestion> suggestions; // empty for the learner's messages
};

// The chat's lines, oldest first: id, role ("coach" or "student"), text, richText (the text as
// escaped rich text with its "**" spans bold) and suggestions (title, subtitle, type, icon).
class StudyCoachMessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by StudyCoachScreenController")
public:
    enum Role { IdRole = Qt::UserRole + 1, RoleRole, TextRole, RichTextRole, SuggestionsRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(StudyCoachMessage message);
    const StudyCoachMessage &at(int row) const { return _messages[std::size_t(row)]; }
    int count() const { return int(_messages.size()); }

private:
    std::vector<StudyCoachMessage> _messages;
};

// The state of the study coach's chat page: the messages (starting with the welcome), whether a
// reply is being worked out, and what the reply cards open. One question at a time; a reply that
// comes after the page has gone is dropped.
class StudyCoachScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StudyCoachMessageModel *messages READ messages CONSTANT)
    Q_PROPERTY(bool responding READ responding NOTIFY respondingChanged)
    Q_PROPERTY(QStringList quickActions READ quickActions CONSTANT)

public:
    explicit StudyCoachScreenController(QObject *parent = nullptr);
    ~StudyCoachScreenController() override;

    static const QString welcomeText;
    static inline const QString kTopicMissing = QStringLiteral("This topic is not available on this device yet.");
    static inline const QString kNoPackage = QStringLiteral("Choose a package first");

    StudyCoachMessageModel *messages() const { return _messages; }
    bool responding() const { return _responding; }
    QStringList quickActions() const;

    // Sends the trimmed text as the learner's question; false (and nothing happens) when it is
    // blank or a reply is still being worked out. The page clears its field when it gives true.
    Q_INVOKABLE bool send(const QString &text);
    // Opens what the card of a coach message leads to.
    Q_INVOKABLE void openSuggestion(int row, int index);
    void openSuggestion(const StudyCoachSuggestion &suggestion);

    // The widest a bubble may be in a window of that width: 90 % (coach) or 86 % (learner) below
    // 600, else 680 or 620.
    Q_INVOKABLE static double coachBubbleWidth(double windowWidth);
    Q_INVOKABLE static double studentBubbleWidth(double windowWidth);
    // Whether a new line should bring the list to its end: only while the view is at most 500
    // from it.
    Q_INVOKABLE static bool followsEnd(double contentY, double contentHeight, double viewHeight);
    // The reply text as rich text: escaped, line breaks kept, every second "**" piece bold (an
    // unpaired "**" makes the rest bold).
    Q_INVOKABLE static QString formatRichText(const QString &text);

signals:
    void respondingChanged();
    // A line was added: the page brings the list to its end when it is near it.
    void messageAdded();

private:
    QCoro::Task<void> answer(QString text);
    QCoro::Task<void> openTopicPractice(QVariantMap payload);
    void openPracticeHome(const QVariantMap &payload);
    void setResponding(bool responding);

    StudyCoachMessageModel *_messages;
    std::shared_ptr<StudyCoachEngine> _engine;
    bool _responding = false;
};
