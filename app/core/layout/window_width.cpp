/*
 * Follows the width of the window its parent item is in, passing each width through one setter
 * that signals only real changes.
 */
#include "window_width.h"

#include <QQuickItem>
#include <QQuickWindow>

WindowWidth::WindowWidth(QObject *parent)
    : QObject(parent)
{
    auto *item = qobject_cast<QQuickItem *>(parent);
    if (!item)
        return;
    connect(item, &QQuickItem::windowChanged, this, &WindowWidth::follow);
    // windowChanged reports only later moves, so a window the item already has is taken here.
    follow(item->window());
}

void WindowWidth::follow(QQuickWindow *window)
{
    // Out of its window the item keeps the last width.
    if (!window || window == _window)
        return;
    // Without this, resizes of the previous window would still overwrite the value.
    disconnect(_widthFollower);
    _window = window;
    _widthFollower = connect(window, &QWindow::widthChanged, this, [this](int width) { setValue(width); });
    setValue(window->width());
}

void WindowWidth::setValue(double value)
{
    if (value == _value)
        return;
    _value = value;
    emit valueChanged();
}
