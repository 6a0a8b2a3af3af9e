#pragma once

#include <QProcessEnvironment>

// The environment the program was started with, as it was before the program set anything of its
// own (the script engines' mode, the data root's XDG folders). Programs the application starts for
// the learner (the browser, the mail program) get this one, not the program's settings.
namespace StartEnvironment {

QProcessEnvironment processEnvironment();

// The start environment with the XDG base folders in force in the program (with a data root, the
// root's): for the desktop's tools that register the program, so that they write where the
// program keeps its own files (its desktop entry, the link-handler list) and nowhere else.
QProcessEnvironment withOwnFolders();

}
