/*
 * Copies text to the system clipboard and then shows a global message, with a default wording when
 * none is given.
 */
#include "clipboard.h"

#include "message_service.h"

#include <QClipboard>
#include <QGuiApplication>

void Clipboard::copy(const QString &text, const QString &message)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    MessageService::instance().showGlobal(message.isEmpty() ? QStringLiteral("Text copied") : message);
}
