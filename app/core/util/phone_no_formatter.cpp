/*
 * Separators go first, so the prefix tests see the bare number.
 */
#include "phone_no_formatter.h"

PhoneNoFormatter::PhoneNoFormatter(const QString &phone)
    : _phone(phone)
{
    _phone.remove(QLatin1Char('-'));
    _phone.remove(QLatin1Char(' '));
}

PhoneNoFormatter &PhoneNoFormatter::internationalize()
{
    // "0803-123" ends as "+234803123"; a second call changes nothing.
    if (_phone.startsWith(QLatin1String("234")))
        _phone.prepend(QLatin1Char('+'));
    else if (_phone.startsWith(QLatin1Char('0')))
        _phone.replace(0, 1, QStringLiteral("+234"));
    return *this;
}
