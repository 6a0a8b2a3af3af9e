#pragma once

#include <QString>

// Kind of a page of HTML text: a literature summary or a topic's study note.
enum class HtmlPageType { novel, study_note };

// What the search page searches: questions of the papers or the study notes of topics.
enum class QuestionSearchContentType { questions, studyMaterials };

// Kind of one search hit.
enum class QuestionSearchResultType { question, topic };

// Text forms: the enumeration's name, ".", and the value's name ("HtmlPageType.novel").
QString enumText(HtmlPageType value);
QString enumText(QuestionSearchContentType value);
QString enumText(QuestionSearchResultType value);
