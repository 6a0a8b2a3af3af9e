#include "retrieve_packages.h"

#include "package_handler.h"
#include "content/content_log.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/partners/partner_params.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "storage/packages/package_service.h"
#include "support/async.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

#include <map>

namespace {

// Every element or nothing: an element that does not decode refuses the whole catalogue (raises).
std::vector<std::shared_ptr<Package>> decodeCatalogue(const Json &answer)
{
    std::vector<std::shared_ptr<Package>> packages;
    if (!answer.is_array())
        return packages;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        try {
            packages.push_back(std::make_shared<Package>(Package::fromJson(answer[i])));
        } catch (const AppError &error) {
            // One line, of bounded length: the element's message may quote a hostile answer.
            qCWarning(lcContent).noquote()
                << QStringLiteral("Package catalogue refused: element %1: %2").arg(i).arg(error.message().left(500));
            throw;
        }
    }
    return packages;
}

// The archived flags this device recorded: an installed subject keeps its flag on recomputation,
// so it must come from the stored copy, not from the server's.
QCoro::Task<> keepArchivedFlags(const std::vector<std::shared_ptr<Package>> &fetched)
{
    std::map<std::pair<qint64, qint64>, bool> archived; // (package id, course id) -> flag
    for (const auto &package : fetched) {
        const std::shared_ptr<Package> stored = co_await PackageService::instance().getPackageById(package->id);
        if (!stored)
            continue;
        for (const ExamContent &examContent : stored->exam_contents) {
            for (const CourseStatus &course : examContent.courses)
                archived[{ stored->id, course.id }] = course.isArchived;
        }
    }
    for (const auto &package : fetched) {
        for (ExamContent &examContent : package->exam_contents) {
            for (CourseStatus &course : examContent.courses) {
                const auto it = archived.find({ package->id, course.id });
                if (it != archived.end())
                    course.isArchived = it->second;
            }
        }
    }
}

} // namespace

QCoro::Task<std::vector<std::shared_ptr<Package>>> RetrievePackages::run()
{
    Catalogue catalogue = co_await fetch();
    co_return std::move(catalogue.packages);
}

QCoro::Task<RetrievePackages::Catalogue> RetrievePackages::fetch()
{
    Catalogue catalogue;
    try {
        // No content server configured: the stored packages, nothing is asked.
        if (!AppSettings::contentServerConfigured()) {
            std::vector<std::shared_ptr<Package>> stored = co_await PackageService::instance().all();
            catalogue.packages = std::move(stored);
            co_return catalogue;
        }
        const QString url = Url::packages() + QStringLiteral("?partner=") + PartnerParams::instance().partnerCode();
        // The catalogue is a bare array, not the envelope. A failure is not shown.
        QCoro::Task<ServerResult<PlainAnswer>> request = NetworkRequest::getFor<PlainAnswer>(url);
        const ServerResult<PlainAnswer> result = co_await std::move(request);
        const Json answer = result.answer.value_or(Json(nullptr));
        std::vector<std::shared_ptr<Package>> packages = decodeCatalogue(answer);
        catalogue.reachedServer = answer.is_array();
        if (packages.empty()) {
            std::vector<std::shared_ptr<Package>> stored = co_await PackageService::instance().all();
            catalogue.packages = std::move(stored);
            co_return catalogue;
        }

        co_await keepArchivedFlags(packages);
        PackageHandler handler;
        packages = co_await handler.processPackages(std::move(packages));
        spawn(PackageService::instance().saveAll(packages));
        catalogue.packages = std::move(packages);
        co_return catalogue;
    } catch (const std::exception &) {
        catalogue.packages.clear();
        co_return catalogue;
    }
}
