/*
 * Reads and writes a related package by handing its field table to the shared record functions.
 */
#include "related_package.h"

#include "model/json/record_json.h"

RelatedPackage RelatedPackage::fromJson(const Json &json)
{
    return readRecordFields<RelatedPackage>(JsonReader(json, QStringLiteral("RelatedPackage")));
}

Json RelatedPackage::toJson() const
{
    return writeRecordFields(*this);
}
