#pragma once

#include <QString>

class QQuickItem;
class QQuickWindow;

// How plainly a control shows its keyboard focus, as a learner sees it: the window pictured with
// the control focused by the keys and again with the focus taken off it, and the greatest contrast
// (contrast_ratio.h) between the same pixel of the two pictures, over the control and a margin
// around it (a ring may stand outside its face). A change a learner sees reads 3:1 at least.
// The control must hold the active focus when called; it holds it again, as Tab gave it, after.
double focusChangeContrast(QQuickWindow &window, QQuickItem *control, int margin = 6);

// Empty when the control, focused by the keys now, shows it at 3:1 or more; else "<what>: <ratio>:1".
QString unseenFocus(QQuickWindow &window, QQuickItem *control, const QString &what);
