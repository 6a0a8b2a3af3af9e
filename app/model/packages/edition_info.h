#pragma once

#include "support/replaceable.h"

#include <QString>

#include <map>

// What the records and stores read of the running edition. The app core installs the edition's
// own values at start-up; until then the shipped edition's defaults apply.
class EditionInfo : public Replaceable<const EditionInfo>
{
    friend Replaceable<const EditionInfo>;
    // What instance() gives while nothing is installed.
    static const EditionInfo &processDefault();

public:
    virtual ~EditionInfo() = default;

    // The edition's name as users see it ("Brightpath"); it also names the edition folder.
    virtual QString displayName() const;
    // Exam content id -> web address of the edition's syllabus page for it.
    virtual std::map<qint64, QString> syllabusUrls() const;
    // A placeholder e-mail address: 1000000000 plus a random number below 900000000, "@", and
    // the host of the edition's web site.
    virtual QString generateEmail() const;
};
