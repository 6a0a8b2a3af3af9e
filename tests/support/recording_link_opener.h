#pragma once

// Stands in for the desktop's URL handler while it lives: every link the program hands over is
// recorded instead of opened. Header-only (the link launcher lives in the app core).
//     RecordingLinkOpener opener;
//     UrlLauncherAll::instance().makePhoneCall("0801 234");
//     QCOMPARE(opener.opened.size(), 1);

#include "core/links/url_launcher.h"

#include <QList>
#include <QUrl>

class RecordingLinkOpener final : public LinkOpener
{
public:
    RecordingLinkOpener() { LinkOpener::setInstance(this); }
    ~RecordingLinkOpener() override { LinkOpener::setInstance(nullptr); }
    RecordingLinkOpener(const RecordingLinkOpener &) = delete;
    RecordingLinkOpener &operator=(const RecordingLinkOpener &) = delete;

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return accepts;
    }

    // The links in the order they were handed over, as sent (encoded).
    QStringList sent() const
    {
        QStringList texts;
        for (const QUrl &url : opened)
            texts.append(QString::fromUtf8(url.toEncoded()));
        return texts;
    }

    QList<QUrl> opened;
    bool accepts = true;
};
