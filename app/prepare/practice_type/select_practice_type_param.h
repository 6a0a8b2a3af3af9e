#pragma once

#include <QMetaType>
#include <QtGlobal>

// "/select-practice-type-page": which exam content to practise and whether in writing (theory),
// which picks the theory variant of every page the practice-type page opens.
struct SelectPracticeTypeParam
{
    Q_GADGET
    Q_PROPERTY(bool isTheory MEMBER isTheory)
    Q_PROPERTY(qint64 examContentId MEMBER examContentId)

public:
    bool isTheory = false;
    qint64 examContentId = 0;
};
Q_DECLARE_METATYPE(SelectPracticeTypeParam)
