#pragma once

#include <QString>

#include <stdexcept>

namespace common {

// An error that a helper raises to the calling command, which shows it in the error report.
// The numbers follow the Windows program's: 53 file not found, 70 permission denied,
// 76 path not found, 5 invalid argument, 13 type mismatch, 481 invalid picture, 482 printer error.
class AppError : public std::runtime_error
{
public:
    static constexpr int InvalidArgument = 5;
    static constexpr int TypeMismatch = 13;
    static constexpr int FileNotFound = 53;
    static constexpr int PermissionDenied = 70;
    static constexpr int PathNotFound = 76;
    static constexpr int InvalidPicture = 481;
    static constexpr int PrinterError = 482;

    AppError(int number, const QString& description);

    int number() const { return m_number; }

    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace common
