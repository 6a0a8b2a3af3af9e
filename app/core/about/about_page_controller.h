#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

// The about page: the application's version and build number (set by the build), the country of
// the system locale, the edition's links and the clearing of the cache.
class AboutPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    // "Version v • Build b".
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The locale whose country the page shows ("en_NG"); the system locale's by default.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    // The locale's country code, else "Not Available", through TextFormat::ucfirst ("Ng", "Not available").
    Q_PROPERTY(QString localeCountry READ localeCountry NOTIFY localeNameChanged)

public:
    explicit AboutPageController(QObject *parent = nullptr);

    static QString version();
    static QString buildNumber();
    static QString versionText();
    QString localeName() const { return _localeName; }
    void setLocaleName(const QString &name);
    QString localeCountry() const { return localeCountryText(_localeName); }
    static QString localeCountryText(const QString &localeName);

    // Asks "Clear cached content?"; confirmed, removes every global cache row and shows the
    // store's message.
    Q_INVOKABLE void clearCache();
    QCoro::Task<void> confirmAndClearCache();

signals:
    void localeNameChanged();

private:
    QString _localeName;
};

// One row of the contact list: label, the value shown and copied, and its icon.
struct ContactRow
{
    QString key;
    QString label;
    QString value;
    QString icon;
};

// The contact rows of the contact page: the web site, e-mail, phone and messenger of the
// tutorial centre or edition, and, without a customisation, the edition's social pages
// (Facebook always, Instagram and Twitter only when the edition has them).
class ContactListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, ValueRole, IconRole };

    explicit ContactListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows for the branding in force (CustomParam).
    static std::vector<ContactRow> getContacts();
    // Runs the row's action (opens the site, a new e-mail, a call or a chat).
    Q_INVOKABLE void activate(int row) const;

private:
    std::vector<ContactRow> _rows;
};

// The five questions and answers of the contact page, naming the application (CustomParam.appName).
class FaqListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    enum Role { QuestionRole = Qt::UserRole + 1, AnswerRole };

    explicit FaqListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // question -> answer, in their order.
    static std::vector<std::pair<QString, QString>> getFaqs(const QString &appName);

private:
    std::vector<std::pair<QString, QString>> _faqs;
};
