/*
 * Records an error for a missing or empty value, allowing chained calls.
 */
#include "my_validator.h"

MyValidator &MyValidator::required()
{
    if (!_value || _value->isEmpty()) {
        _valid = false;
        _messages << QStringLiteral("Please enter a comment");
    }
    return *this;
}
