#pragma once

#include <type_traits>

// A process-wide service that tests and higher layers can replace.
//
//     class Clock : public Replaceable<Clock>
//     {
//         friend Replaceable<Clock>;
//         static Clock &processDefault();   // made on first use, never freed; may throw when the
//                                            // service has no default and must be installed
//     };
//
// instance() is the installed service, else the process default; setInstance(nullptr) returns to
// the default. A const service derives from Replaceable<const T>.
template <typename Service>
class Replaceable
{
public:
    static Service &instance()
    {
        if (Service *installed = slot())
            return *installed;
        return std::remove_const_t<Service>::processDefault();
    }

    static void setInstance(Service *service) { slot() = service; }

    // Whether a service was installed (the process default does not count).
    static bool isInstalled() { return slot() != nullptr; }

    // The installed service, or nullptr when only the process default is there (which is not made
    // by asking).
    static Service *installed() { return slot(); }

private:
    static Service *&slot()
    {
        static Service *installed = nullptr;
        return installed;
    }
};
