#pragma once

#include "content/html/rich_text_serialiser.h"
#include "content/images/content_pictures.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <qcoro/qcorofwd.h>

class QQuickTextDocument;
Q_MOC_INCLUDE(<QQuickTextDocument>)

// The image rule of a view of content HTML: from an image's source and alternative text (empty
// when absent) to the path to show ("assets..." for a built-in asset, else a file path).
class ImageSourceRule : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that knows where its images are")

public:
    using Function = std::function<QString(const QString &source, const QString &alt)>;
    // The bytes of a picture carried in the source itself (an inline data image); empty for none.
    using InlineFunction = std::function<QByteArray(const QString &source, const QString &alt)>;
    explicit ImageSourceRule(Function function, QObject *parent = nullptr);
    ImageSourceRule(Function function, InlineFunction inlineFunction, QObject *parent = nullptr);

    Q_INVOKABLE QString resolve(const QString &source, const QString &alt) const;
    QByteArray inlinePicture(const QString &source, const QString &alt) const;

signals:
    // The rule now leads elsewhere: views using it show their text again.
    void changed();

private:
    Function _function;
    InlineFunction _inlineFunction;
};

// The blocks of one rendered fragment, in order: runs of rich text and top-level tables.
class HtmlBlockModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HtmlDisplayController")

public:
    enum Role { IsTableRole = Qt::UserRole + 1, HtmlRole, IdsRole, LinksRole };

    struct Block
    {
        bool isTable = false;
        QString html;
        QStringList ids;
        QStringList links;
        QList<RichTextBlock::CellHeight> cellHeights;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBlocks(QList<Block> blocks);
    const QList<Block> &blocks() const { return _blocks; }

private:
    QList<Block> _blocks;
};

// What HtmlDisplay and SelectableHtmlDisplay show: the fragment cleaned and split into blocks
// (QuestionHtml), each formula typeset by the TeX renderer and placed as an image on the text
// baseline (or its message as text when it cannot be typeset), each content image resolved by the
// image rule and read only inside the content folders, or taken from the source by the rule when
// the source carries the image itself; an image whose header cannot be read takes no room.
// The blocks are published once every formula is typeset; formulas already typeset cost no wait.
// The text shows at once with the room of each content picture kept (a faint box in the text's
// colour); the pictures are then decoded one at a time off this thread (ContentPictures), those
// in the window first, at the size the text draws them (no wider than the text, at most
// ContentPictures::maxImageWidth, within the bounds on both sides), and filled in as they come. A
// picture that does not fit in the process's PictureBudget, or cannot be decoded, stays a box of
// a stronger tint (logged). Another fragment, or the view's end, stops the decoding of its
// pictures.
class HtmlDisplayController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(ImageSourceRule *imageRule READ imageRule WRITE setImageRule NOTIFY imageRuleChanged)
    // The width of the view's text (0: not known yet): no picture of a run of text is drawn wider.
    Q_PROPERTY(qreal textWidth READ textWidth WRITE setTextWidth NOTIFY textWidthChanged)
    Q_PROPERTY(HtmlBlockModel *blocks READ blocks CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    // Fragments kept ready for showing (the most recently made or prepared).
    static constexpr int preparedLimit = 96;

    explicit HtmlDisplayController(QObject *parent = nullptr);
    ~HtmlDisplayController() override;

    // Makes fragments ready ahead of their showing (a page's next question): the rich text is made
    // on a worker thread and kept, and the TeX renderer typesets their formulas. A view then given
    // one of them shows it without that work. Fragments made for showing are kept the same way.
    static void prepare(const QStringList &htmls);
    // Queues the formulas of fragments to the TeX renderer to be typeset ahead of their showing, in
    // the fragments' order and behind the formulas that views wait for (an exam's later questions,
    // a study note's or a result list's fragments further down). The fragments are read on a worker
    // thread and not kept.
    static void typesetAhead(const QStringList &htmls);
    // The TeX of every formula the fragments show, each once, in the order they first appear.
    static QStringList formulasIn(const QStringList &htmls);
    // Whether a fragment is kept ready (tests and benchmarks).
    static bool isPrepared(const QString &html);
    // Waits until no picture of a shown text is being decoded (tests and benchmarks).
    static bool waitForPictureDecodes(int timeoutMs);

    QString html() const { return _html; }
    void setHtml(const QString &html);
    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    ImageSourceRule *imageRule() const { return _imageRule; }
    void setImageRule(ImageSourceRule *rule);
    qreal textWidth() const { return _textWidth; }
    void setTextWidth(qreal width);
    HtmlBlockModel *blocks() const { return _blocks; }
    bool ready() const { return _ready; }

    // A link of the content was activated. "#id": returns the id for the view to scroll to (empty
    // when no block has that id); an empty target: nothing; any other: handed to the link launcher.
    Q_INVOKABLE QString openLink(const QString &target) const;
    // A block's text view shows a new text (its first, or another fragment's): puts its pictures in
    // place and fits its tables. The change that fitting makes to the text is ignored.
    Q_INVOKABLE void showBlockText(QQuickTextDocument *document, int blockIndex);
    // Where the anchor of that name starts in a block's text, or -1.
    Q_INVOKABLE int anchorPosition(QQuickTextDocument *document, const QString &name) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void htmlChanged();
    void textColorChanged();
    void imageRuleChanged();
    void textWidthChanged();
    void readyChanged();
    // The blocks are published (also when they are empty).
    void rendered();

private:
    // Puts the pictures of a block's text in place: formulas from the TeX renderer, content
    // pictures as they were decoded for the text, and lets go of the content pictures the text
    // showed before and shows no more. The text view would otherwise load a picture whose size the
    // text gives only when it first draws it, on the render thread (where loading fails), and at
    // the size its file declares.
    void loadImages(QQuickTextDocument *document) const;
    // Gives the tables of a table block the heights their content states once the text is laid
    // out: each cell that states a height is padded below to at least that height (its row grows
    // with it), and a table that states a height keeps it unless its rows need more.
    void fitTableHeights(QQuickTextDocument *document, int blockIndex) const;
    void rebuild();
    QCoro::Task<void> build(QString html, QColor color, QPointer<ImageSourceRule> rule, quint64 generation);
    void setReady(bool ready);

public:
    // A content picture of the fragment shown: where its bytes are, what it is, how its tag sizes
    // it, and how the text draws it under which name.
    struct Placement
    {
        ContentPictures::Source source;
        QString identity;
        // Empty for a picture whose header cannot be read: it takes no room.
        QSize natural;
        double tagWidth = 0;
        double tagHeight = 0;
        bool inTable = false;
        QString shownAs;
        QSize drawn;
        QSize pixels;
        QString name;
    };
    // An img element of a block's text: replaced by a formula's tag, or by the tag of a placed
    // picture (`picture` its index).
    struct TagSlot
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QString formula;
        int picture = -1;
    };

private:
    struct ShownBlock
    {
        HtmlBlockModel::Block block;
        QList<TagSlot> tags;
    };

    // Sets the size each picture is drawn at for the text's width, and the size it is decoded at
    // (kept while within an eighth of what the drawn size asks, so that a resize does not decode
    // again at every step). Whether a drawn size changed.
    bool layOutPictures();
    // Publishes the blocks with each picture's tag, giving each picture the image it shows now:
    // held already, else a box.
    void publish();
    // Decodes the pictures not decoded yet, one at a time, those in the window first.
    QCoro::Task<void> fillPictures(quint64 generation);
    int nextPictureToDecode() const;
    // Shows that image for the picture of that name in every text view that shows it.
    void showPicture(const QString &name, const QImage &image);
    QImage pictureBox(bool unshown) const;
    // The places the text draws that picture at, each counted twice where its paragraph holds
    // other pictures: the window draws a paragraph again whole as each of its pictures comes in,
    // and holds the copies it drew before until the new ones are made.
    qsizetype placesOf(const Placement &picture) const;

    QString _html;
    QColor _textColor { Qt::black };
    QPointer<ImageSourceRule> _imageRule;
    HtmlBlockModel *_blocks;
    // The content pictures of the blocks shown, decoded at the size they are drawn, by the name
    // their text gives them.
    QHash<QString, QImage> _pictures;
    // The decoded ones, held against the picture budget.
    QHash<QString, PictureBudget::Held> _held;
    // The room of the window's copies of each of them, at each place it is drawn.
    QHash<QString, PictureBudget::Room> _drawnCopies;
    // Those that will not be decoded (over the budget, or unreadable).
    QSet<QString> _failed;
    // Those of them over the budget in the text shown, and whether that was logged.
    QSet<QString> _overBudget;
    bool _overBudgetLogged = false;
    QList<ShownBlock> _shown;
    QList<Placement> _placements;
    // The text views that show the blocks.
    QList<QPointer<QQuickTextDocument>> _documents;
    // Set when the pictures being decoded are no longer wanted.
    std::shared_ptr<std::atomic_bool> _stop;
    bool _filling = false;
    qreal _textWidth = 0;
    bool _ready = false;
    bool _complete = false;
    // While a block's tables are fitted (showBlockText).
    bool _fitting = false;
    quint64 _generation = 0;
};
