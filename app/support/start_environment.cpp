/*
 * Copies the environment at load and builds from that copy what other programs are started with,
 * so later changes in this process stay out unless withOwnFolders() adds them.
 */
#include "start_environment.h"

#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Copied as the library loads, before the constructors of other files and before any code of the
// program runs (a constructor of priority 101 runs before those without one).
std::vector<std::string> *startedWith = nullptr;

__attribute__((constructor(101))) void copyStartEnvironment()
{
    // Held by pointer: a vector object could be constructed after this function ran and lose the
    // copy, while the null pointer is set before any code runs.
    startedWith = new std::vector<std::string>;
    for (char **entry = environ; entry && *entry; ++entry)
        startedWith->emplace_back(*entry);
}

}

QProcessEnvironment StartEnvironment::processEnvironment()
{
    // Before the copy is made, the current environment stands in.
    if (!startedWith)
        return QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const std::string &entry : *startedWith) {
        // Splits at the first equals sign: "A=b=c" gives A the value "b=c".
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        environment.insert(QString::fromLocal8Bit(entry.data(), qsizetype(equals)),
                           QString::fromLocal8Bit(entry.data() + equals + 1, qsizetype(entry.size() - equals - 1)));
    }
    return environment;
}

QProcessEnvironment StartEnvironment::withOwnFolders()
{
    QProcessEnvironment environment = processEnvironment();
    for (const char *name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" }) {
        const QString key = QString::fromLatin1(name);
        // A variable set to empty stays set; one that is unset now is removed even if the start
        // had it.
        if (qEnvironmentVariableIsSet(name))
            environment.insert(key, qEnvironmentVariable(name));
        else
            environment.remove(key);
    }
    return environment;
}
