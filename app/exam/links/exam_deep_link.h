#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// A link that opens one server-configured exam: "https://<main web host>/deeplink/exam/<reference>"
// (or ".../deeplink/exam?reference=<reference>") and "tutorella://exam/<reference>" (or
// "tutorella://exam?reference=<reference>"). The reference is 1 to 128 of A-Z, a-z, 0-9, "_"
// and "-", after surrounding white space is trimmed.
class ExamDeepLink
{
public:
    static constexpr int maxReferenceLength = 128;

    explicit ExamDeepLink(QString reference)
        : reference(std::move(reference))
    {
    }

    // The exam link in the link, or none when it is not one.
    static std::optional<ExamDeepLink> tryParse(const QUrl &link);
    // Whether the text is a reference as accepted (already trimmed).
    static bool isValidReference(const QString &reference);

    QString reference;
};
