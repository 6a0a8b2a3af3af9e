/*
 * Registers its own service through a static setter for one scope; the destructor sets that
 * instance to null instead of bringing an earlier one back, so two of these should not overlap.
 */
#pragma once

#include "core/home/preferred_subjects.h"

#include <utility>

// A PreferredSubjects service with the test's sources, installed while it lives.
class InstalledPreferredSubjects
{
public:
    explicit InstalledPreferredSubjects(PreferredSubjects::Sources sources)
        : service(std::move(sources))
    {
        PreferredSubjects::setInstance(&service);
    }
    ~InstalledPreferredSubjects() { PreferredSubjects::setInstance(nullptr); }
    InstalledPreferredSubjects(const InstalledPreferredSubjects &) = delete;
    InstalledPreferredSubjects &operator=(const InstalledPreferredSubjects &) = delete;

    PreferredSubjects service;
};
