#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The outcome of a field check: valid, and the messages of the failed rules.
struct FieldValidation
{
    bool valid = true;
    QStringList messages;
    // The messages joined by "," (no blank).
    QString message() const { return messages.join(QLatin1Char(',')); }
};

// The required-value check of the feedback form's comment field.
class FieldValidator
{
public:
    explicit FieldValidator(std::optional<QString> value)
        : _value(std::move(value))
    {
    }

    // An absent or empty value fails with "Please enter a comment".
    FieldValidator &required();
    FieldValidation getResponse() const { return { _valid, _messages }; }

private:
    std::optional<QString> _value;
    QStringList _messages;
    bool _valid = true;
};
