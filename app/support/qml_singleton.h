#pragma once

#include "replaceable.h"

#include <QtQml/QJSEngine>

class QQmlEngine;

// A process service that QML also reaches as a singleton type: every QML engine gets the object
// C++ reaches through instance(), never one of its own, and no engine owns it, so it outlives each
// engine that used it (tests make and destroy many).
//
//     class Router : public QObject, public QmlSingleton<Router>
//     {
//         Q_OBJECT
//         QML_ELEMENT
//         QML_SINGLETON
//         friend QmlSingleton<Router>;   // the process default is made with the private constructor
//         Router();
//     };
//
// The default constructor stays private: with a public one, QML would make an object of its own
// instead of asking create(). The process default is made on first use with it and never freed;
// a class that needs more declares its own processDefault() (friend Replaceable<T>). An engine
// asks for the singleton once, at its first use, so a service installed with setInstance()
// reaches the engines made after it.
template <typename Service>
class QmlSingleton : public Replaceable<Service>
{
public:
    // The singleton's factory for QML: the service in force, kept in C++'s ownership.
    static Service *create(QQmlEngine *, QJSEngine *)
    {
        Service *service = &Replaceable<Service>::instance();
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
        return service;
    }

protected:
    friend Replaceable<Service>;

    static Service &processDefault()
    {
        // Owned by C++ from the start: also where it reaches QML other than as the singleton.
        static Service *const made = [] {
            auto *service = new Service;
            QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
            return service;
        }();
        return *made;
    }
};
