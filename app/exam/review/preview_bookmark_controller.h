#pragma once

#include "core/state/page_controller.h"
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class BookmarkedQuestion;

// The controller of PreviewBookmarkedQuestion: reads the bookmark's subject, paper and question
// from the installed content. States: loading, failed (errorText, "Try again" reloads), not found
// (one of the three is no longer in the content) and shown. Results that arrive after the page
// has gone are dropped.
class PreviewBookmarkController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a QVariant holding a BookmarkedQuestion.
    Q_PROPERTY(QVariant bookmark READ bookmark WRITE setBookmark NOTIFY bookmarkChanged)
    // Loaded, and the subject, paper and question are all there.
    Q_PROPERTY(bool found READ found NOTIFY stateChanged)
    Q_PROPERTY(QVariant course READ course NOTIFY stateChanged)
    Q_PROPERTY(QVariant paper READ paper NOTIFY stateChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY stateChanged)
    // The bookmark's exam content: the images' when the course record carries none.
    Q_PROPERTY(int examContentId READ examContentIdForQml NOTIFY bookmarkChanged)
    // course_code + " " + session, each part empty until loaded.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)

public:
    static inline const QString failedText = QStringLiteral("The saved question could not be opened.");

    explicit PreviewBookmarkController(QObject *parent = nullptr);
    ~PreviewBookmarkController() override;

    QVariant bookmark() const { return _bookmark; }
    void setBookmark(const QVariant &bookmark);
    bool found() const;
    QVariant course() const { return _course; }
    QVariant paper() const { return _paper; }
    QVariant question() const { return _question; }
    qint64 examContentId() const;
    // QML numbers: the ids of content stay well inside int.
    int examContentIdForQml() const { return int(examContentId()); }
    QString subtitle() const;

signals:
    void bookmarkChanged();
    void stateChanged();

protected:
    // Reads the bookmark's records (at start and from "Try again").
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return failedText; }
    // The route table refuses another argument; nothing to read without one.
    bool canLoad() const override { return bookmarkRecord() != nullptr; }

private:
    const BookmarkedQuestion *bookmarkRecord() const;

    QVariant _bookmark;
    QVariant _course;
    QVariant _paper;
    QVariant _question;
};
