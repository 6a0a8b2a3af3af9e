#pragma once

#include "model/enums/page_enums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>

#include <functional>
#include <optional>

// "/display-html-page": a page of HTML text (a study note or a literature summary).
struct HtmlPageFile
{
    using LoadingCallback = std::function<void(bool loading)>;
    using HtmlCallback = std::function<void(const QString &html)>;
    // Called once when the page opens with the page, a loading-flag callback and the callback
    // that takes the HTML to show.
    using Loader = std::function<void(QObject *page, LoadingCallback setLoading, HtmlCallback setHtml)>;
    // Given an image's source and alternative text (empty when absent), the path to show; a path
    // that starts with "assets" is a built-in asset, any other a file.
    using ImageResolver = std::function<QString(const QString &source, const QString &alt)>;

    Loader loader;
    QString title;
    HtmlPageType type = HtmlPageType::study_note;
    std::optional<QString> subtitle;
    ImageResolver imageResolver;            // optional
    QList<QPointer<QQmlComponent>> actions; // controls of the header bar
    QPointer<QQmlComponent> footer;         // control under the content, optional
};
