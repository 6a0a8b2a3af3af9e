#include "content_install.h"

#include "content/images/content_image_provider.h"
#include "content/packages/package_handler.h"
#include "content/tex/tex_image_provider.h"
#include "storage/packages/package_service.h"

#include <QQmlEngine>

void installContentImageProviders(QQmlEngine *engine)
{
    engine->addImageProvider(QString::fromLatin1(TexImageProvider::providerId), new TexImageProvider);
    engine->addImageProvider(QString::fromLatin1(ContentImageProvider::providerId), new ContentImageProvider);
}

void installContent()
{
    // An empty package box is seeded from the default catalogue of the program's asset folder.
    PackageService::instance().setDefaultCatalogue(&PackageHandler::getDefaultPackages);
}
