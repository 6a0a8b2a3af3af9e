#pragma once

#include "rich_text_serialiser.h"

#include <QList>
#include <QString>
#include <QStringList>

// Question, option, explanation and study-note HTML made ready for Qt's rich text: cleaned,
// styled, formulas as TeX image placeholders and tables laid out. A fragment becomes an ordered
// list of blocks; a top-level table is a block of its own, for the view to place in a box of the
// table width inside a horizontal scroller.
struct QuestionHtmlBlock
{
    bool isTable = false;
    QString html;
    QStringList ids;
    QStringList links;
    // The heights the cells of a table block state (RichTextBlock::cellHeights).
    QList<RichTextBlock::CellHeight> cellHeights;
};

namespace QuestionHtml {
QList<QuestionHtmlBlock> render(const QString &html);
}
