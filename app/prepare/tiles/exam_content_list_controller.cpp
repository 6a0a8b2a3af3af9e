/*
 * Builds the tiles once with no limit on exam contents, moves the practice list into a model it
 * owns, and passes taps on by row.
 */
#include "exam_content_list_controller.h"

#include "exam_content_buttons.h"

#include "core/home/home_tile_model.h"

ExamContentListController::ExamContentListController(QObject *parent)
    : QObject(parent)
    , _tiles(new HomeTileModel(this))
{
    ExamContentButtons buttons(true);
    _tiles->setTiles(std::move(buttons.practiceButtons));
}

QAbstractListModel *ExamContentListController::tiles() const
{
    return _tiles;
}

void ExamContentListController::activate(int row)
{
    _tiles->activate(row);
}
