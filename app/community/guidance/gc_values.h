#pragma once

// The kinds of guidance request that GetGcController::makeRequest serves.
enum class GC_VALUES {
    GC_INSTITUTE,               // the institutions of a category that offer the selected department
    GC_DEPARTMENT_INFORMATIONS, // the detail of the selected department
};
