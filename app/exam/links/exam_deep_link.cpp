/*
 * Turns a URL into an exam reference, or into nothing when any step refuses it. tryParse() lets
 * referenceIn() pick the raw text by scheme and host, then trims it and checks its characters and
 * length. Scheme, host and the fixed path words are compared without regard to case, while the
 * reference keeps its case.
 */
#include "exam_deep_link.h"

#include "core/init/app_settings.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace {

// The path's segments, each percent-decoded on its own (so an encoded "/" stays inside its
// segment), the empty ones dropped.
QStringList pathSegments(const QUrl &link)
{
    QStringList segments;
    const QString encoded = link.path(QUrl::FullyEncoded);
    for (const QString &part : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString decoded = QUrl::fromPercentEncoding(part.toUtf8());
        if (!decoded.isEmpty())
            segments.append(decoded);
    }
    return segments;
}

std::optional<QString> queryReference(const QUrl &link)
{
    const QUrlQuery query(link);
    if (!query.hasQueryItem(QStringLiteral("reference")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("reference"), QUrl::FullyDecoded);
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> referenceIn(const QUrl &link)
{
    const QString scheme = link.scheme();
    const QString host = link.host(QUrl::FullyDecoded);
    if (same(scheme, QStringLiteral("https"))) {
        const QString webHost = AppSettings::mainWebHost();
        // With no web host configured, every https link is refused.
        if (webHost.isEmpty() || !same(host, webHost))
            return std::nullopt;
        const QStringList segments = pathSegments(link);
        // The segment count must match exactly: "/deeplink/exam/AB12" gives "AB12",
        // "/deeplink/exam" falls through to the query, and "/deeplink/exam/AB12/x" has four
        // segments and is refused.
        if (segments.size() == 3 && same(segments[0], QStringLiteral("deeplink"))
            && same(segments[1], QStringLiteral("exam")))
            return segments[2];
        if (segments.size() == 2 && same(segments[0], QStringLiteral("deeplink"))
            && same(segments[1], QStringLiteral("exam")))
            return queryReference(link);
        return std::nullopt;
    }
    if (same(scheme, QStringLiteral("tutorella")) && same(host, QStringLiteral("exam"))) {
        const QStringList segments = pathSegments(link);
        if (!segments.isEmpty())
            return segments.first();
        return queryReference(link);
    }
    return std::nullopt;
}

}

bool ExamDeepLink::isValidReference(const QString &reference)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return !reference.isEmpty() && reference.size() <= maxReferenceLength && allowed.match(reference).hasMatch();
}

std::optional<ExamDeepLink> ExamDeepLink::tryParse(const QUrl &link)
{
    if (!link.isValid())
        return std::nullopt;
    const std::optional<QString> found = referenceIn(link);
    if (!found)
        return std::nullopt;
    // Trimming has to come before the check, because a decoded "%20AB12" starts with a space that
    // the pattern would refuse.
    const QString reference = found->trimmed();
    if (!isValidReference(reference))
        return std::nullopt;
    return ExamDeepLink(reference);
}
