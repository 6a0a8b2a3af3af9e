#pragma once

// The content pictures the text views of an HtmlDisplay hold (its blocks' TextEdits): each
// picture's name, the size its text draws it at and the picture its document holds for it.

#include "qml_items.h"

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSize>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

struct TextPicture
{
    QString name;
    QSize drawn;
    QImage image;
};

// Of one text view, in the order the text shows them (a picture shown twice counted twice);
// formulas left out.
inline QList<TextPicture> textPictures(QQuickItem *edit)
{
    QList<TextPicture> pictures;
    auto *quickDocument = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
    QTextDocument *document = quickDocument ? quickDocument->textDocument() : nullptr;
    if (!document)
        return pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            if (image.name().startsWith(QLatin1String("image://tex/")))
                continue;
            const QImage held = document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            for (int i = 0; i < it.fragment().length(); ++i)
                pictures.append({ image.name(), QSize(qRound(image.width()), qRound(image.height())), held });
        }
    }
    return pictures;
}

// Of every text view below root (rich text blocks and tables).
inline QList<TextPicture> shownPictures(QQuickItem *root)
{
    QList<TextPicture> pictures;
    for (QQuickItem *edit :
         itemsNamed(root, QStringLiteral("htmlBlockText")) + itemsNamed(root, QStringLiteral("htmlTableText")))
        pictures += textPictures(edit);
    return pictures;
}
