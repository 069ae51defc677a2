#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kaplo {

// Base of every failure family. Each family derives from it, holds an enum of its cases with their
// payload and returns the one user-facing sentence of each case from userMessage().
class MailError : public std::exception {
public:
    [[nodiscard]] virtual QString userMessage() const = 0;

    // std::exception's view of the same sentence, kept alive by the error itself.
    [[nodiscard]] const char* what() const noexcept override;

private:
    mutable QByteArray whatCache_;
};

}  // namespace kaplo
