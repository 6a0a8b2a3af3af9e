#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;
struct Confirmation;

// The dialogs a page's controller opened through DialogService: each confirmation's answer goes
// back to the controller while it lives, and the ones still open can be closed together (when
// time runs out under them, or when the page goes). UI thread only.
class PageDialogs
{
public:
    using Answer = std::function<void(std::optional<bool>)>;

    // owner: the controller, the context of the answers. changed: called when one opens or an
    // asked one closes (optional).
    explicit PageDialogs(QObject *owner, std::function<void()> changed = {});

    // Opens the dialog; then(answer) runs once it has closed: true or false from its buttons,
    // none when it was dismissed or could not open (then at once).
    void ask(const QString &url, const QVariantMap &properties, Answer then);
    // The same with the confirmation dialog.
    void confirm(const Confirmation &question, Answer then);
    // A dialog opened otherwise, closed with the others.
    void track(int id) { _ids.insert(id); }
    bool isEmpty() const { return _ids.isEmpty(); }
    // Closes every dialog still open; the answers of asked ones run, as dismissed.
    void closeAll();

private:
    QObject *_owner;
    std::function<void()> _changed;
    QSet<int> _ids;
};
