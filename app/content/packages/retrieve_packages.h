#pragma once

#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class Package;

// Fetches the package catalogue from the content server.
class RetrievePackages
{
public:
    // The fetched catalogue, recomputed against the disk and stored (the write is not awaited);
    // the stored packages when the server gives nothing usable; an empty list after any other
    // failure. A catalogue element that does not decode refuses the whole answer (logged): an
    // empty list, nothing stored. A subject's archived flag stored on this device survives the refresh. Without a
    // configured content server nothing is asked: the stored packages.
    QCoro::Task<std::vector<std::shared_ptr<Package>>> run();

    // What run() gives, and whether the server answered with a catalogue (a JSON array); false
    // when the request failed or the answer was not a catalogue (the stored packages are then
    // the result), and when the catalogue was refused.
    struct Catalogue
    {
        std::vector<std::shared_ptr<Package>> packages;
        bool reachedServer = false;
    };
    QCoro::Task<Catalogue> fetch();
};
