#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "prepare/tiles/exam_content_buttons.h"
