/*
 * Derives one folder path from the edition's display name and the user's documents folder, and
 * starts the box store there. A different display name leads to a different folder, where boxes
 * stored earlier are not found.
 */
#include "edition_folder.h"

#include "model/json/json_fields.h"
#include "model/packages/edition_info.h"
#include "storage/boxes/box_store.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <qcoro/qcorotask.h>

QString EditionFolder::safeFolderName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"/\\|?*").contains(c);
        safe.append(forbidden ? QChar(u'_') : c);
    }
    // One loop for both characters, so mixed endings such as ". ." go completely.
    while (!safe.isEmpty() && (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))))
        safe.chop(1);
    while (!safe.isEmpty() && safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    if (safe.isEmpty())
        return QStringLiteral("_");
    // Checked after trimming, which can uncover a device name: "CON. " becomes "CON" and then
    // "CON_". "COM10" does not match and stays.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(safe).hasMatch())
        safe.append(QLatin1Char('_'));
    return safe;
}

QString EditionFolder::folderName()
{
    return safeFolderName(EditionInfo::instance().displayName());
}

QString EditionFolder::folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(folderName());
}

QCoro::Task<> EditionFolder::initBoxStore()
{
    // Nothing is awaited; co_return only makes this a coroutine.
    BoxStore::instance().init(folder());
    co_return;
}
