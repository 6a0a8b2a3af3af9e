#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Where the subject tab of the exam page finds the smart-review panel that it shows in review.
// The panel belongs to the progress subsystem, which installs its view here at start-up; until
// then the slot has no panel and the tab shows only the panel's header.
//
// The view is made once, at the first expansion, and kept while the tab lives; it receives the
// tab's `controller` (ExamController) and `subjectIndex` (int) as initial properties, so it can
// compute the subject's review summary once when it is made.
class SmartReviewSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(bool hasPanel READ hasPanel NOTIFY panelChanged)

public:
    static SmartReviewSlot *instance();
    static SmartReviewSlot *create(QQmlEngine *, QJSEngine *);

    QUrl panel() const { return _panel; }
    bool hasPanel() const { return !_panel.isEmpty(); }
    // The panel's QML file (an empty URL removes it).
    static void setPanel(const QUrl &panel);

signals:
    void panelChanged();

private:
    explicit SmartReviewSlot(QObject *parent = nullptr);
    QUrl _panel;
};
