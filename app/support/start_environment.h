#pragma once

#include <QProcessEnvironment>

// The environment the program was started with, as it was before the program set anything of its
// own (the script engines' mode, the data root's XDG folders). Programs the application starts
// (the desktop's tools, the browser, the mail program) get this one, not the program's settings.
namespace StartEnvironment {

QProcessEnvironment processEnvironment();

}
