/*
 * Brings the tutorial centre's branding to this device in two stages, first the centre's details
 * and then its logo. The stages share no memory between runs: what was reached is read back from
 * PrefService and from the logo file on disk. Each stage saves its own result, so a run that
 * breaks off loses only the step it was in.
 */
#include "customization_handler.h"

#include "core/custom/download_image.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/util/image_formats.h"
#include "model/json/json_fields.h"
#include "storage/packages/edition_folder.h"
#include "storage/prefs/pref_service.h"

#include <QFileInfo>
#include <QImageReader>
#include <qcoro/qcorotask.h>

QString CustomizationHandler::getFilePath()
{
    // The ending is fixed whatever format the server sends, as the downloaded bytes are written
    // unchanged.
    return EditionFolder::folder() + QStringLiteral("/custom_logo.jpg");
}

bool CustomizationHandler::_isCustomImageDownloaded()
{
    const QString path = getFilePath();
    QImageReader reader(path);
    return QFileInfo(path).isFile() && ImageFormats::admit(reader) && reader.canRead();
}

QCoro::Task<bool> CustomizationHandler::_isCustomizationChecked()
{
    auto checked = co_await PrefService::instance().isCenterChecked();
    co_return checked;
}

QCoro::Task<> CustomizationHandler::checkForCustomization()
{
    // Asked first because it needs neither the preferences nor the network.
    if (_isCustomImageDownloaded())
        co_return;
    if (co_await _isCustomizationChecked()) {
        // The stored pointer can be null; the centre then stays empty and downloadCenterLogo()
        // returns at once.
        const std::shared_ptr<Center> stored = co_await PrefService::instance().center();
        std::optional<Center> centre;
        if (stored)
            centre = *stored;
        co_await downloadCenterLogo(std::move(centre));
        co_return;
    }
    co_await _getCenterDetails();
}

QCoro::Task<> CustomizationHandler::_getCenterDetails()
{
    // Without a configured main server nothing is asked, and the question stays open for a later run.
    if (!AppSettings::mainServerConfigured())
        co_return;
    const std::shared_ptr<Setting> setting = co_await PrefService::instance().setting();
    Json params = Json::object();
    params["unique_key"] = setting->unique_key.toStdString();

    std::optional<Center> center;
    const QString url = Url::centerDetails();
    QCoro::Task<ServerResult<Center>> request = NetworkRequest::postFor<Center>(url, std::move(params));
    const ServerResult<Center> result = co_await std::move(request);
    if (result.ok())
        center = result.response->data;

    // A centre that may not customise is not stored, so the question is asked again next start.
    if (!center || !center->can_customize)
        co_return;
    auto toStore = std::make_shared<Center>(*center);
    // Saved before the download, so the details are kept even when the logo cannot be fetched. A
    // copy is stored because the original is moved into the next call.
    co_await PrefService::instance().saveCenter(std::move(toStore));
    co_await downloadCenterLogo(std::move(center));
}

QCoro::Task<> CustomizationHandler::downloadCenterLogo(std::optional<Center> center)
{
    if (!center || !center->logo || center->logo->isEmpty())
        co_return;
    const QString logoUrl = *center->logo;
    const QString target = getFilePath();
    const std::optional<QString> path = co_await DownloadImage::run(logoUrl, target);
    if (!path || path->isEmpty())
        co_return;
    // The second save adds the path, without which CustomParam::logoFilePath() would not offer the
    // file.
    center->logo_file_path = *path;
    auto toStore = std::make_shared<Center>(*center);
    co_await PrefService::instance().saveCenter(std::move(toStore));
}
