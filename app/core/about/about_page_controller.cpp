/*
 * Supplies the about page with its version and country texts, its cache clearing, its contact list
 * and its questions and answers. Both list models build their rows once, at construction, from the
 * current brand settings, and do not change them afterwards, so they send no change signals. Views
 * read the rows through the named roles, and a tapped contact goes back by row number to
 * activate(), which picks the launcher by the row's key. Clearing the cache runs as a spawned
 * coroutine that first asks for confirmation.
 */
#include "about_page_controller.h"

#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "core/links/url_launcher.h"
#include "core/partners/partner_params.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"
#include "storage/practice/cache_db.h"
#include "support/async.h"

#include <QLocale>
#include <QRegularExpression>
#include <qcoro/qcorotask.h>

// Starts from the system's locale name; setLocaleName() can replace it later.
AboutPageController::AboutPageController(QObject *parent)
    : QObject(parent)
    , _localeName(QLocale::system().name())
{
}

QString AboutPageController::version()
{
    // QStringLiteral needs a string literal, so the build must define this macro, and the build
    // number's, with quotes.
    return QStringLiteral(BP_APP_VERSION);
}

QString AboutPageController::buildNumber()
{
    return QStringLiteral(BP_BUILD_NUMBER);
}

// With version "1.2.0" and build "34" this gives "Version 1.2.0 • Build 34".
QString AboutPageController::versionText()
{
    return QStringLiteral("Version ") + version() + QStringLiteral(" • Build ") + buildNumber();
}

void AboutPageController::setLocaleName(const QString &name)
{
    // Setting the same name again emits nothing, which keeps bindings from being re-evaluated
    // without need.
    if (_localeName == name)
        return;
    _localeName = name;
    emit localeNameChanged();
}

QString AboutPageController::localeCountryText(const QString &localeName)
{
    // "en_NG" -> "NG"; a locale without a country ("C", "en") has none.
    const qsizetype separator = localeName.indexOf(QLatin1Char('_'));
    QString country = separator >= 0 ? localeName.mid(separator + 1) : QString();
    // Cuts an encoding or modifier off the country: "en_NG.UTF-8" leaves "NG.UTF-8" after the
    // underscore and then "NG"; "sr_RS@latin" gives "RS".
    const qsizetype modifier = country.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (modifier >= 0)
        country.truncate(modifier);
    // An empty country, as from "en" or "en_", becomes "Not Available".
    return TextFormat::ucfirst(country.isEmpty() ? QStringLiteral("Not Available") : country);
}

void AboutPageController::clearCache()
{
    // Returns to the caller at once; the question and the deletion go on in the spawned task.
    spawn(confirmAndClearCache());
}

QCoro::Task<void> AboutPageController::confirmAndClearCache()
{
    Confirmation question {
        .title = QStringLiteral("Clear cached content?"),
        .message = QStringLiteral("Downloaded and temporary cached items will be removed."),
        .continueLabel = QStringLiteral("Clear cache"),
        .cancelLabel = QStringLiteral("Cancel"),
        .isDestructive = true,
    };
    const std::optional<bool> confirmed =
        co_await guarded(this, DialogService::instance().confirm(std::move(question)));
    // Both a refusal and a dialog closed without an answer stop here, before anything is deleted.
    if (!confirmed.value_or(false))
        co_return;
    // The temporary CacheDb lives until the end of this full expression, and so across the
    // suspension while the deletion runs.
    const Res<> cleared = co_await guarded(this, CacheDb().deleteAll());
    // The message comes from the result itself, so success and failure are both reported through
    // this one line.
    MessageService::instance().showGlobal(cleared.message);
}

ContactListModel::ContactListModel(QObject *parent)
    : QAbstractListModel(parent)
    , _rows(getContacts())
{
}

// Gives four rows for a customized brand and five to seven otherwise, in the order shown. The key
// is more than a label: activate() chooses its action by it, so renaming a key here means changing
// it there too.
std::vector<ContactRow> ContactListModel::getContacts()
{
    const CustomParam &brand = CustomParam::instance();
    const PartnerParams &edition = brand.partnerParams();
    std::vector<ContactRow> rows {
        { QStringLiteral("website"), QStringLiteral("Website"), brand.appUrl(), QStringLiteral("language") },
        { QStringLiteral("email"), QStringLiteral("Email"), brand.appEmail(), QStringLiteral("email") },
        { QStringLiteral("phone"), QStringLiteral("Phone"), brand.customerCarePhone(), QStringLiteral("phone") },
        { QStringLiteral("whatsapp"), QStringLiteral("Whatsapp"), brand.customerCarePhone(), QStringLiteral("chat") },
    };
    if (!brand.isCustomized()) {
        rows.push_back({ QStringLiteral("facebook"), QStringLiteral("Facebook"), edition.facebookUrl(),
                         QStringLiteral("facebook") });
        // An edition without an Instagram address gets no row for it, rather than one that opens
        // nothing; the Twitter row follows the same rule.
        if (!edition.instagramUrl().isEmpty())
            rows.push_back({ QStringLiteral("instagram"), QStringLiteral("Instagram"), edition.instagramUrl(),
                             QStringLiteral("photo_camera") });
        if (!edition.twitterUrl().isEmpty())
            rows.push_back({ QStringLiteral("twitter"), QStringLiteral("Twitter"), edition.twitterUrl(),
                             QStringLiteral("alternate_email") });
    }
    return rows;
}

int ContactListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent reports 0, as Qt's list models
    // require.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    // Guards the vector access below: with four rows, 0 to 3 pass, while -1 and 4 give an empty
    // value.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const ContactRow &row = _rows[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return row.key;
    // The standard display role shares the label, so a plain view shows readable text without
    // knowing the custom roles.
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case IconRole:
        return row.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    // QML delegates bind to these names, so a renamed one must be changed in the delegates as
    // well. The icon's role is called "iconName", unlike the field it reads.
    return { { KeyRole, "key" }, { LabelRole, "label" }, { ValueRole, "value" }, { IconRole, "iconName" } };
}

void ContactListModel::activate(int row) const
{
    // The row number comes from the caller, so one outside the list is ignored.
    if (row < 0 || row >= rowCount())
        return;
    const ContactRow &contact = _rows[std::size_t(row)];
    UrlLauncherAll &launcher = UrlLauncherAll::instance();
    // Email, phone and WhatsApp need their own launcher calls; every other key falls through to
    // launchUrl() with its value as the address. A new contact whose value is not an address
    // therefore needs its own branch. Phone and WhatsApp rows hold the same number and differ by
    // key alone.
    if (contact.key == QLatin1String("email"))
        launcher.launchEmailMessage(contact.value);
    else if (contact.key == QLatin1String("phone"))
        launcher.makePhoneCall(contact.value);
    else if (contact.key == QLatin1String("whatsapp"))
        launcher.launchWhatsapp(contact.value, QStringLiteral("Hello ") + CustomParam::instance().appName());
    else
        launcher.launchUrl(contact.value);
}

// The brand's name is read once here and becomes part of the stored texts.
FaqListModel::FaqListModel(QObject *parent)
    : QAbstractListModel(parent)
    , _faqs(getFaqs(CustomParam::instance().appName()))
{
}

// Builds question and answer pairs in display order, with the name set into the texts that mention
// it. Being given the name, it depends on no brand settings itself.
std::vector<std::pair<QString, QString>> FaqListModel::getFaqs(const QString &name)
{
    return {
        { QStringLiteral("What is ") + name + QStringLiteral("?"),
          name
              + QStringLiteral(" is a JAMB CBT Practice Software designed to help students prepare for the JAMB/UTME "
                               "exams. It provides a platform for practicing past questions, improving subject "
                               "knowledge, and enhancing speed and accuracy.") },
        { QStringLiteral("How do I use this platform?"),
          name + QStringLiteral(" is created to help you practice past questions in real  exam conditions. ")
              + QStringLiteral("\n")
              + QStringLiteral(
                  "Download and install either the Mobile or Desktop version of the app and start practicing") },
        { QStringLiteral("What sets ") + name + QStringLiteral(" apart from other exam preparation tools?"),
          name
              + QStringLiteral(" distinguishes itself by offering professionally evaluated past questions and answers "
                               "with detailed explanations. It also simulates real-time exam conditions, helping "
                               "students become better prepared.") },
        { QStringLiteral("Does ") + name + QStringLiteral(" help with my exam speed and accuracy?"),
          QStringLiteral("Yes, ") + name
              + QStringLiteral(" simulates real exam conditions, which helps students become familiar with the format "
                               "and time constraints. Regular practice with the software can improve speed and "
                               "accuracy in answering questions.") },
        { QStringLiteral("Does this app have Calculator and standard shortcut keys?"),
          QStringLiteral(
              "Yes, our exam interface is built to JAMB/UTME standard. It has a standard calculator and is equipped "
              "with the JAMB approved 8 keys shortcut which can help you take exams without using your mouse.") },
    };
}

int FaqListModel::rowCount(const QModelIndex &parent) const
{
    // No entry has children, so a valid parent yields 0.
    return parent.isValid() ? 0 : int(_faqs.size());
}

QVariant FaqListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    // The pair holds the question first and the answer second; the roles below rely on that order.
    const auto &faq = _faqs[std::size_t(index.row())];
    switch (role) {
    // Plain views get the question as the display text; the answer has to be asked for by its own
    // role.
    case Qt::DisplayRole:
    case QuestionRole:
        return faq.first;
    case AnswerRole:
        return faq.second;
    default:
        return {};
    }
}

QHash<int, QByteArray> FaqListModel::roleNames() const
{
    return { { QuestionRole, "question" }, { AnswerRole, "answer" } };
}
