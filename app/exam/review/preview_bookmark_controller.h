#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class BookmarkedQuestion;

// The controller of PreviewBookmarkedQuestion: reads the bookmark's subject, paper and question
// from the installed content. States: loading, failed (errorText, "Try again" reloads), not found
// (one of the three is no longer in the content) and shown. Results that arrive after the page
// has gone are dropped.
class PreviewBookmarkController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The route argument: a QVariant holding a BookmarkedQuestion.
    Q_PROPERTY(QVariant bookmark READ bookmark WRITE setBookmark NOTIFY bookmarkChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Loaded, and the subject, paper and question are all there.
    Q_PROPERTY(bool found READ found NOTIFY stateChanged)
    Q_PROPERTY(QVariant course READ course NOTIFY stateChanged)
    Q_PROPERTY(QVariant paper READ paper NOTIFY stateChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY stateChanged)
    // The bookmark's exam content: the images' when the course record carries none.
    Q_PROPERTY(qint64 examContentId READ examContentId NOTIFY bookmarkChanged)
    // course_code + " " + session, each part empty until loaded.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)

public:
    static inline const QString failedText = QStringLiteral("The saved question could not be opened.");

    explicit PreviewBookmarkController(QObject *parent = nullptr);
    ~PreviewBookmarkController() override;

    QVariant bookmark() const { return _bookmark; }
    void setBookmark(const QVariant &bookmark);
    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
    bool found() const;
    QVariant course() const { return _course; }
    QVariant paper() const { return _paper; }
    QVariant question() const { return _question; }
    qint64 examContentId() const;
    QString subtitle() const;

    // Reads the bookmark's records again (at start and from "Try again").
    Q_INVOKABLE void load();

    void classBegin() override { _complete = false; }
    void componentComplete() override;

signals:
    void bookmarkChanged();
    void stateChanged();

private:
    QCoro::Task<void> read(BookmarkedQuestion bookmark, int generation);
    const BookmarkedQuestion *bookmarkRecord() const;

    QVariant _bookmark;
    bool _complete = true;
    bool _loading = true;
    QString _errorText;
    QVariant _course;
    QVariant _paper;
    QVariant _question;
    int _generation = 0;
};
