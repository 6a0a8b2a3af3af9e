#pragma once

#include "model/learner/center.h"
#include "support/qml_singleton.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PartnerParams;

// The branding of a tutorial-centre customisation: each contact value is the stored centre's
// when a centre is held and its field is set (an empty text counts as set), else the edition's.
// One instance per process, made at first use from the centre the app-wide state loaded at
// start-up, and never refreshed: a centre stored during a run shows from the next start.
class CustomParam : public QObject, public QmlSingleton<CustomParam>
{
    friend Replaceable<CustomParam>;
    // What instance() gives while nothing is installed.
    static CustomParam &processDefault();

    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString customerCarePhone READ customerCarePhone CONSTANT)
    Q_PROPERTY(QString appUrl READ appUrl CONSTANT)
    Q_PROPERTY(QString appEmail READ appEmail CONSTANT)
    Q_PROPERTY(bool isCustomized READ isCustomized CONSTANT)
    Q_PROPERTY(QString logoSource READ logoSource CONSTANT)

public:
    CustomParam(std::optional<Center> center, const PartnerParams &partnerParams, QObject *parent = nullptr);

    const std::optional<Center> &center() const { return _center; }
    const PartnerParams &partnerParams() const { return _partnerParams; }

    QString appName() const;
    // The desktop window's title: appName, " ", "2027".
    QString title() const;
    QString customerCarePhone() const;
    QString appUrl() const;
    QString appEmail() const;
    bool isCustomized() const { return _center.has_value(); }

    // The centre's downloaded logo when the held centre names a file that is there and reads as
    // an image; otherwise none, and the edition logo serves.
    std::optional<QString> logoFilePath() const;
    // What a logo view shows: the file URL of the centre's logo, else the edition logo asset.
    QString logoSource() const;

private:
    std::optional<Center> _center;
    const PartnerParams &_partnerParams;
};
