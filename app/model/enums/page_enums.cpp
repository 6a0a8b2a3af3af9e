/*
 * Turns the page and search enumerations into text, one overload for each type.
 */
#include "page_enums.h"

QString enumText(HtmlPageType value)
{
    // Without a default label, a compiler that checks enumeration switches can report a value
    // added later but not handled here. The return after the switch serves values outside the
    // named ones and gives a null string.
    switch (value) {
    case HtmlPageType::novel:
        return QStringLiteral("HtmlPageType.novel");
    case HtmlPageType::study_note:
        return QStringLiteral("HtmlPageType.study_note");
    }
    return QString();
}

QString enumText(QuestionSearchContentType value)
{
    switch (value) {
    case QuestionSearchContentType::questions:
        return QStringLiteral("QuestionSearchContentType.questions");
    case QuestionSearchContentType::studyMaterials:
        return QStringLiteral("QuestionSearchContentType.studyMaterials");
    }
    return QString();
}

QString enumText(QuestionSearchResultType value)
{
    switch (value) {
    case QuestionSearchResultType::question:
        return QStringLiteral("QuestionSearchResultType.question");
    case QuestionSearchResultType::topic:
        return QStringLiteral("QuestionSearchResultType.topic");
    }
    return QString();
}
