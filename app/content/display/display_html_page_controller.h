#pragma once

#include "core/state/page_controller.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <memory>

struct HtmlPageFile;
class ImageSourceRule;
Q_MOC_INCLUDE("content/display/html_display_controller.h")

// The state of the page "/display-html-page": one HTML document (a study note or a literature
// summary) that its HtmlPageFile describes. When the page is complete it notes the opening time
// and calls the file's loader once; the loader reports the loading flag and the content. When the
// page closes after five whole minutes or more, today is recorded as a study day
// (read_novel_summary for a novel, study_note otherwise), without waiting for it. The loader
// reports its own progress, which is the page's `loading`.
class DisplayHtmlPageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a std::shared_ptr<HtmlPageFile> in a QVariant.
    Q_PROPERTY(QVariant pageFile READ pageFile WRITE setPageFile NOTIFY pageFileChanged)
    Q_PROPERTY(QString title READ title NOTIFY pageFileChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY pageFileChanged)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY pageFileChanged)
    Q_PROPERTY(QQmlComponent *footer READ footer NOTIFY pageFileChanged)
    Q_PROPERTY(ImageSourceRule *imageRule READ imageRule NOTIFY pageFileChanged)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY contentChanged)

public:
    // Whole minutes on the page from which a visit counts as a study day.
    static constexpr qint64 streakMinutes = 5;

    explicit DisplayHtmlPageController(QObject *parent = nullptr);
    ~DisplayHtmlPageController() override;

    static QVariant wrap(std::shared_ptr<HtmlPageFile> file);

    QVariant pageFile() const;
    void setPageFile(const QVariant &file);
    QString title() const;
    QString subtitle() const;
    QVariantList actions() const;
    QQmlComponent *footer() const;
    ImageSourceRule *imageRule() const { return _imageRule; }
    QString content() const { return _content; }
    bool hasContent() const { return !_content.trimmed().isEmpty(); }
    QDateTime openedAt() const { return _openedAt; }

    // The page was left; closed tells whether it really closed. Records the study day once, as
    // above. The controller calls it itself when it is destroyed with its page.
    Q_INVOKABLE void recordStreak(bool closed);

    void componentComplete() override;

signals:
    void pageFileChanged();
    void contentChanged();

private:
    // The loader runs outside loadPage: it is called once, and its callbacks set the state.
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return false; }
    void setContent(const QString &content);

    std::shared_ptr<HtmlPageFile> _file;
    ImageSourceRule *_imageRule = nullptr;
    QDateTime _openedAt;
    QString _content;
    bool _started = false;
    bool _closed = false;
};
