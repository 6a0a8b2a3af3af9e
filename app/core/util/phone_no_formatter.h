#pragma once

#include <QString>

// Puts a phone number into international form for messenger links: hyphens and blanks are
// removed when the formatter is made; internationalize() turns "234..." into "+234..." and a
// leading "0" into "+234".
class PhoneNoFormatter
{
public:
    explicit PhoneNoFormatter(const QString &phone);

    PhoneNoFormatter &internationalize();
    QString phone() const { return _phone; }

private:
    QString _phone;
};
