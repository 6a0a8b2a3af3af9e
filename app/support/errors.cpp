/*
 * Finds an exception's text by throwing it again and matching its type.
 */
#include "errors.h"

QString describeException(std::exception_ptr error)
{
    try {
        // The pointer must not be null: rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
