#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

class Exam;

// The base of the pages that start an event's exam (a teacher's event, a challenge): nothing loads
// when the page opens; the start button's load reads the chosen papers' questions (`loading` while
// it runs, a press meanwhile does nothing) and replaces the page with the exam.
class EventStartController : public PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    // The page that the exam replaces; the exam opens only while it is the one on top.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit EventStartController(QObject *parent = nullptr);
    ~EventStartController() override;

    QQuickItem *page() const { return _page; }
    void setPage(QQuickItem *page);

    // The start button: one start, awaited; nothing while another runs.
    QCoro::Task<void> start();

signals:
    void pageChanged();

protected:
    // Replaces the page with the exam when the exam can start (else says why), once prepared.
    void openExam(const std::shared_ptr<Exam> &exam);

private:
    bool canLoad() const final { return _started; }

    QPointer<QQuickItem> _page;
    // Whether the learner pressed the start: only then is there anything to load.
    bool _started = false;
};
