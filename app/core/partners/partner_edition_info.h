#pragma once

#include "model/packages/edition_info.h"

// Hands the edition's display name, syllabus links and placeholder e-mail to the records and
// stores, which read them through EditionInfo.
class PartnerEditionInfo final : public EditionInfo
{
public:
    QString displayName() const override;
    std::map<qint64, QString> syllabusUrls() const override;
    QString generateEmail() const override;

    // Installs the process's instance (before any store reads the edition).
    static void install();
};
