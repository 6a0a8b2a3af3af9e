#pragma once

#include "support/errors.h"

#include <QByteArray>

// A shared library opened at its first use instead of at the program's start: a library the
// application links is loaded, with everything it needs, before the first frame, whether that
// frame uses it or not. The library is found by its soname as the dynamic loader finds any other
// and stays loaded for the rest of the process, so addresses taken from it stay valid.
class LazyLibrary
{
public:
    // Opens the library; throws LibraryError with the loader's message when it cannot.
    explicit LazyLibrary(const char *soname);

    // The address of a named function or object; throws LibraryError when the library lacks it.
    void *address(const char *name) const;

    // The address as the type the library's own header declares (see BP_LAZY_SYMBOL).
    template <typename Pointer>
    Pointer symbol(const char *name) const
    {
        return reinterpret_cast<Pointer>(address(name));
    }

private:
    QByteArray _soname;
    void *_handle = nullptr;
};

// A library that cannot be opened, or lacks a symbol the program uses.
class LibraryError : public AppError
{
public:
    using AppError::AppError;
};

// A member that holds the address of the library's symbol `name`, typed by its declaration in the
// library's header (decltype(&::name)): one spelling of each name keeps name and type together.
// Taking decltype of the declaration does not make the program link the library.
#define BP_LAZY_SYMBOL(library, name) decltype(&::name) name = (library).symbol<decltype(&::name)>(#name)
