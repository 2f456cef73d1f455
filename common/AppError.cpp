/*
 * Keeps the number and description, and also passes the description as the exception's what()
 * text.
 */
#include "common/AppError.h"

namespace common {

AppError::AppError(int number, const QString& description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_description(description)
{}

} // namespace common
