/*
 * A plain value that carries one plan task to QML, compared field by field, with its optional ids
 * turned into variants on reading.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// One task of today's study plan, readable from QML.
class StudyPlanTask
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(qint64 examContentId MEMBER examContentId CONSTANT)
    // The subject or topic id, or null.
    Q_PROPERTY(QVariant subjectId READ subjectIdValue CONSTANT)
    Q_PROPERTY(QVariant topicId READ topicIdValue CONSTANT)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)

public:
    QString title;
    QString description;
    qint64 examContentId = 0;
    std::optional<qint64> subjectId;
    std::optional<qint64> topicId;
    int minutes = 0;

    // A missing id becomes a variant holding nullptr, which QML sees as null; a
    // default-constructed QVariant would arrive there as undefined.
    QVariant subjectIdValue() const { return subjectId ? QVariant(*subjectId) : QVariant::fromValue(nullptr); }
    QVariant topicIdValue() const { return topicId ? QVariant(*topicId) : QVariant::fromValue(nullptr); }

    bool operator==(const StudyPlanTask &) const = default;
};
Q_DECLARE_METATYPE(StudyPlanTask)
