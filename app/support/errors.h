#pragma once

#include <QString>

#include <stdexcept>

// Base of the application's own failures. They cross threads as std::exception_ptr (QPromise,
// co_await) and reach pages, which show them, or the error log.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
        , _message(message)
    {
    }

    const QString &message() const { return _message; }

private:
    QString _message;
};

// A missing precondition, with one of the fixed English messages, passed to callers unchanged.
class StateError : public AppError
{
public:
    using AppError::AppError;
};

// A JSON value of the wrong kind, or a required key that is missing or null.
class JsonTypeError : public AppError
{
public:
    JsonTypeError(const QString &key, const QString &expected, const QString &found)
        : AppError(QStringLiteral("JSON key \"%1\": expected %2, found %3").arg(key, expected, found))
        , _key(key)
    {
    }

    const QString &key() const { return _key; }

private:
    QString _key;
};

// A statement or connection failure of an SQL database.
class DatabaseError : public AppError
{
public:
    using AppError::AppError;
};

// A continuation was dropped because the object that owned it is gone. Not a failure: spawn()
// ends such a coroutine quietly.
class OwnerGone : public std::exception
{
public:
    const char *what() const noexcept override { return "owner destroyed during an asynchronous step"; }
};

// Readable text of any exception, for logs and error states.
QString describeException(std::exception_ptr error);
