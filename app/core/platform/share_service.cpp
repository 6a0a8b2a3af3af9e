#include "share_service.h"

#include "core/core_log.h"
#include "core/links/url_launcher.h"
#include "core/util/clipboard.h"

#include <QFileInfo>

void ShareService::shareText(const QString &text)
{
    Clipboard::copy(text, kCopiedMessage);
}

bool ShareService::shareFile(const QString &path, const QString &text)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        qCWarning(lcCore).noquote() << "A file to share does not exist:" << path;
        return false;
    }
    if (!text.isEmpty())
        shareText(text);
    // The program's own file: its folder is opened directly, not through the link launcher (which
    // lets only web, mail and phone links out).
    return LinkOpener::instance().open(QUrl::fromLocalFile(file.absolutePath()));
}
