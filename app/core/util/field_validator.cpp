/*
 * Records a failed rule and returns the validator, so calls can be chained.
 */
#include "field_validator.h"

FieldValidator &FieldValidator::required()
{
    if (!_value || _value->isEmpty()) {
        _valid = false;
        _messages << QStringLiteral("Please enter a comment");
    }
    return *this;
}
