/*
 * Resolves the application's branding by laying a tutorial centre over the edition's parameters,
 * value by value. The centre is moved in at construction while the parameters are held by
 * reference, so they must outlive the object. The texts come from pick(), the logo from a look at
 * the file on disk at each call.
 */
#include "custom_param.h"

#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/util/image_formats.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The pointer to member names the field, so one rule serves all four texts: a centre with a name
// but no phone gives its own name and the edition's phone.
QString pick(const std::optional<Center> &center, std::optional<QString> Center::*field, const QString &edition)
{
    if (center && (*center).*field)
        return *((*center).*field);
    return edition;
}

}

CustomParam::CustomParam(std::optional<Center> center, const PartnerParams &partnerParams, QObject *parent)
    : QObject(parent)
    , _center(std::move(center))
    , _partnerParams(partnerParams)
{
}

CustomParam &CustomParam::processDefault()
{
    static CustomParam *made = nullptr;
    if (!made) {
        std::optional<Center> center;
        if (AppState::isInstalled())
            center = AppState::instance().center;
        // Lives for the whole process, like the edition parameters it reads.
        made = new CustomParam(std::move(center), PartnerParams::instance());
    }
    return *made;
}

QString CustomParam::appName() const
{
    return pick(_center, &Center::name, _partnerParams.displayName());
}

QString CustomParam::title() const
{
    return PartnerParams::titleFor(appName());
}

QString CustomParam::customerCarePhone() const
{
    return pick(_center, &Center::phone, _partnerParams.phone());
}

QString CustomParam::appUrl() const
{
    return pick(_center, &Center::website, _partnerParams.website());
}

QString CustomParam::appEmail() const
{
    return pick(_center, &Center::email, _partnerParams.email());
}

std::optional<QString> CustomParam::logoFilePath() const
{
    if (!_center || !_center->logo_file_path || _center->logo_file_path->isEmpty())
        return std::nullopt;
    const QString &path = *_center->logo_file_path;
    QImageReader reader(path);
    // A logo that has gone, or no longer reads as an image, ends here, and logoSource() falls back
    // to the edition's asset.
    if (!QFileInfo(path).isFile() || !ImageFormats::admit(reader) || !reader.canRead())
        return std::nullopt;
    return path;
}

QString CustomParam::logoSource() const
{
    if (const auto path = logoFilePath())
        return QUrl::fromLocalFile(*path).toString();
    return _partnerParams.logo();
}
