#pragma once

// The kinds of guidance request that GuidanceController::makeRequest serves.
enum class GuidanceRequest {
    Institutes,            // the institutions of a category that offer the selected department
    DepartmentInformation, // the detail of the selected department
};
