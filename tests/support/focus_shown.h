#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Presses Tab (Shift+Tab backwards) until the item `target` gives holds the active focus, asking
// for it again before each key (a page may make it late); no key when it holds the focus already.
// False, with a warning that names the focused item, after `most` keys.
bool tabUntilFocused(QQuickWindow &window, const std::function<QQuickItem *()> &target, int most,
                     bool backwards = false);

// A walk by the keys alone to one control of a family, as a learner without a mouse goes: Tab
// (Shift+Tab backwards) from where the focus stands, every control met coming into view, and every
// one of the family showing its focus (unseenFocus) as Tab reaches it.
struct FocusWalk
{
    // The control the walk ended on; nullptr when it never came within the keys given.
    QQuickItem *reached = nullptr;
    // Every control met that did not come into view.
    QStringList outOfView;
    // Every control of the family that did not show its focus, with its contrast.
    QStringList unseen;

    // Empty when the walk reached its control with every control in view and every one of the
    // family showing its focus; else what went wrong, to print.
    QString fault() const;
};

// `family` names a control of the family (as unseenFocus reports it), empty for one outside it;
// the walk ends on the first of the family that `wanted` takes.
FocusWalk tabShowingFocus(QQuickWindow &window, const std::function<QString(QQuickItem *)> &family,
                          const std::function<bool(QQuickItem *)> &wanted, int most, bool backwards = false);

// The same where the family is the controls whose objectName starts with one of `prefixes`, each
// named by its objectName, and the walk ends on the one named `target`.
FocusWalk tabShowingFocus(QQuickWindow &window, const QStringList &prefixes, const QString &target, int most,
                          bool backwards = false);
