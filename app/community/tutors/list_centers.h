#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class Center;
class QObject;

// Asks the main server for the tutorial centres of a state and LGA (POST "api/centers/index",
// body `state`, `lga` (null when not chosen) and `type` ""). The centres are the list at
// data.data of the answer.
class ListCenters
{
public:
    // The centres in the server's order, or none when the search failed: no connection, a time-out,
    // a failure status, `success` not true, or a data.data that is not a list of centres. An empty
    // list is a search that found nothing.
    static QCoro::Task<std::optional<std::vector<Center>>> run(std::optional<QString> lga, std::optional<QString> state,
                                                               const QObject *owner = nullptr);
};
