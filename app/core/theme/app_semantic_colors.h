#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The seven colours that screens of every subsystem use for page backgrounds, surfaces and the
// success, warning, danger and information states; one light and one dark set.
class AppSemanticColors
{
    Q_GADGET
    QML_VALUE_TYPE(appSemanticColors)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceLow MEMBER surfaceLow CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)

public:
    QColor background, surface, surfaceLow, success, warning, danger, info;

    static AppSemanticColors light();
    static AppSemanticColors dark();

    // A copy with surfaceLow replaced and the six others unchanged.
    AppSemanticColors copyWith(const QColor &newSurfaceLow) const;
    // Every colour blended channel by channel towards other's at t; without another set, this one.
    AppSemanticColors lerp(const AppSemanticColors *other, double t) const;

    bool operator==(const AppSemanticColors &) const = default;
};
