#pragma once

#include "support/replaceable.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The edition of this build: display name, logo, brand colours, contact details, syllabus links,
// feature switches and the partner code sent to the servers. One subclass per edition; the one
// object of the process is chosen once from the edition code (`_partner`) and never rebuilt.
class PartnerParams : public QObject, public Replaceable<PartnerParams>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The edition is reached through App.partner")
    Q_PROPERTY(QString logo READ logo CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString partnerCode READ partnerCode CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString website READ website CONSTANT)
    Q_PROPERTY(QString privacyPolicyUrl READ privacyPolicyUrl CONSTANT)
    Q_PROPERTY(QString facebookUrl READ facebookUrl CONSTANT)
    Q_PROPERTY(QString instagramUrl READ instagramUrl CONSTANT)
    Q_PROPERTY(QString twitterUrl READ twitterUrl CONSTANT)
    Q_PROPERTY(QString youtubeUrl READ youtubeUrl CONSTANT)
    Q_PROPERTY(QString country READ country CONSTANT)
    Q_PROPERTY(bool forumEnabled READ forumEnabled CONSTANT)
    Q_PROPERTY(bool tutorsEnabled READ tutorsEnabled CONSTANT)
    Q_PROPERTY(bool isTutorella READ isTutorella CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QColor primary50 READ primary50 CONSTANT)
    Q_PROPERTY(QColor primary100 READ primary100 CONSTANT)
    Q_PROPERTY(QColor primary200 READ primary200 CONSTANT)
    Q_PROPERTY(QColor primary300 READ primary300 CONSTANT)
    Q_PROPERTY(QColor primary500 READ primary500 CONSTANT)
    Q_PROPERTY(QColor primary600 READ primary600 CONSTANT)
    Q_PROPERTY(QColor primary700 READ primary700 CONSTANT)
    Q_PROPERTY(QColor primary800 READ primary800 CONSTANT)
    Q_PROPERTY(QColor primary900 READ primary900 CONSTANT)
    Q_PROPERTY(QColor secondary50 READ secondary50 CONSTANT)
    Q_PROPERTY(QColor secondary500 READ secondary500 CONSTANT)
    Q_PROPERTY(QColor accent50 READ accent50 CONSTANT)
    Q_PROPERTY(QColor accent200 READ accent200 CONSTANT)
    Q_PROPERTY(QColor accent500 READ accent500 CONSTANT)
    Q_PROPERTY(QColor accent600 READ accent600 CONSTANT)
    Q_PROPERTY(QColor accent700 READ accent700 CONSTANT)

public:
    // The sixteen brand colours as 0xRRGGBB, lightest to darkest within each scale.
    struct BrandColors
    {
        quint32 primary50, primary100, primary200, primary300, primary500, primary600, primary700, primary800,
            primary900;
        quint32 secondary50, secondary500;
        quint32 accent50, accent200, accent500, accent600, accent700;
    };

    // The edition code. Holds "tutorella" until the program entry assigns the code of the build;
    // read once, by the first call of instance().
    static QString _partner;

    // A new edition object for an edition code: exact, case-sensitive match; any unknown code gives
    // the default edition. The process default is made through this.
    static std::unique_ptr<PartnerParams> make(const QString &code);

    // Whether the edition code (read now, not the edition object) is the default edition's.
    static bool isTutorella();

    QString logo() const { return _logo; }
    QString displayName() const { return _displayName; }
    QString partnerCode() const { return _partnerCode; }
    QString phone() const { return _phone; }
    QString email() const { return _email; }
    QString website() const { return _website; }
    QString privacyPolicyUrl() const { return _privacyPolicyUrl; }
    QString facebookUrl() const { return _facebookUrl; }
    QString instagramUrl() const { return _instagramUrl; }
    QString twitterUrl() const { return _twitterUrl; }
    QString youtubeUrl() const { return _youtubeUrl; }
    QString country() const { return _country; }
    // Exam content id -> web page of that exam's syllabus.
    QMap<int, QString> syllabusUrls() const { return _syllabusUrls; }
    bool forumEnabled() const { return _forumEnabled; }
    bool tutorsEnabled() const { return _tutorsEnabled; }

    // The edition's title: the display name, " ", "2027" (the desktop entry's name). The window
    // shows CustomParam::title, where a stored tutorial centre's name takes the display name's place.
    QString title() const;
    // The application name, " ", "2027".
    static QString titleFor(const QString &appName);

    // A placeholder e-mail address for the anonymous learner: ten digits from 1000000000 to
    // 1899999999, "@", the web site's host without its first "www.".
    Q_INVOKABLE QString generateEmail() const;

    QColor primary50() const { return color(_colors.primary50); }
    QColor primary100() const { return color(_colors.primary100); }
    QColor primary200() const { return color(_colors.primary200); }
    QColor primary300() const { return color(_colors.primary300); }
    QColor primary500() const { return color(_colors.primary500); }
    QColor primary600() const { return color(_colors.primary600); }
    QColor primary700() const { return color(_colors.primary700); }
    QColor primary800() const { return color(_colors.primary800); }
    QColor primary900() const { return color(_colors.primary900); }
    QColor secondary50() const { return color(_colors.secondary50); }
    QColor secondary500() const { return color(_colors.secondary500); }
    QColor accent50() const { return color(_colors.accent50); }
    QColor accent200() const { return color(_colors.accent200); }
    QColor accent500() const { return color(_colors.accent500); }
    QColor accent600() const { return color(_colors.accent600); }
    QColor accent700() const { return color(_colors.accent700); }

    const BrandColors &brandColors() const { return _colors; }

    // The links an edition may have no page for.
    enum class Link { PrivacyPolicy, Facebook, Instagram, Twitter, Youtube };

    // What an edition fixes. Contact details and links come from AppSettings; the ones in noPage
    // stay empty.
    struct Values
    {
        QString partnerCode;
        QString displayName;
        QString logo;
        QString country = QStringLiteral("Nigeria");
        bool forumEnabled = true;
        bool tutorsEnabled = false;
        BrandColors colors;
        QList<Link> noPage;
    };

protected:
    explicit PartnerParams(const Values &values);

private:
    friend Replaceable<PartnerParams>;
    // The one edition object of the process, made from `_partner` on the first call.
    static PartnerParams &processDefault();

    static QColor color(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

    QString _logo;
    QString _displayName;
    QString _partnerCode;
    QString _phone;
    QString _email;
    QString _website;
    QString _privacyPolicyUrl;
    QString _facebookUrl;
    QString _instagramUrl;
    QString _twitterUrl;
    QString _youtubeUrl;
    QString _country;
    QMap<int, QString> _syllabusUrls;
    bool _forumEnabled;
    bool _tutorsEnabled;
    BrandColors _colors;
};
