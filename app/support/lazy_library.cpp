/*
 * Opens a shared library and looks up addresses in it, turning the loader's failures into
 * LibraryError.
 */
#include "lazy_library.h"

#include <QString>

#include <dlfcn.h>

LazyLibrary::LazyLibrary(const char *soname)
    : _soname(soname)
{
    // Local: the library's symbols serve only the addresses asked of it here.
    _handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!_handle)
        throw LibraryError(
            QStringLiteral("Cannot load %1: %2").arg(QString::fromUtf8(_soname), QString::fromUtf8(::dlerror())));
}

void *LazyLibrary::address(const char *name) const
{
    ::dlerror();
    void *address = ::dlsym(_handle, name);
    // A symbol whose address really is null counts as missing too, so callers never get a null
    // pointer.
    if (!address)
        throw LibraryError(
            QStringLiteral("%1 has no symbol %2").arg(QString::fromUtf8(_soname), QString::fromLatin1(name)));
    return address;
}
