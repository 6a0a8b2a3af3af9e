#pragma once

#include "core/home/home_tile_model.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class Package;

// The launch tiles of a package's exam contents: for each one a Practice tile, a Theory tile when
// the package has theory (never for exam content 5) and a Study Material tile when the package is
// topic-mapped. Made afresh on every build of its host; both lists are complete when the
// constructor returns. Without showAll only the first three exam contents (in the learner's
// order) get tiles, and hasMore tells that more were left out.
//
// A tap on any tile of an exam content first moves it to the front of the package's stored order.
class ExamContentButtons
{
public:
    // package: the active package of the app-wide state when none is given.
    explicit ExamContentButtons(bool showAll = false, std::shared_ptr<const Package> package = activePackage());

    bool showAll = false;
    std::vector<HomeTile> practiceButtons;
    std::vector<HomeTile> studyMaterialButtons;
    bool hasMore = false;

    // "Explore More Exams": opens the list of every exam content of the package.
    HomeTile getMoreButton() const;

    static std::shared_ptr<const Package> activePackage();
    // The view of "All Exam Contents".
    static QString listPageRoute();

private:
    void processButtons();

    std::shared_ptr<const Package> _package;
};
