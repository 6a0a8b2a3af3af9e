#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QString>

// One tab of the home shell.
struct HomeTab
{
    QPointer<QQmlComponent> page;
    QString label;
    QString icon; // icon name of the icon font
};
