#pragma once

#include "Models/MailError.h"

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kaplo {

// What a call made on a worker thread gave the main thread: its value, or the user-facing message of
// the error it threw. The store's coroutines never see an exception, since a task that nobody awaits
// would lose it.
template <typename T> class CallOutcome {
public:
    [[nodiscard]] static CallOutcome success(T value) { return CallOutcome(std::move(value), {}); }
    [[nodiscard]] static CallOutcome failure(QString message) { return CallOutcome(std::nullopt, message); }

    [[nodiscard]] explicit operator bool() const { return value_.has_value(); }
    [[nodiscard]] T& operator*() { return *value_; }
    [[nodiscard]] const T& operator*() const { return *value_; }
    [[nodiscard]] const T* operator->() const { return &*value_; }
    // The failure's user-facing message; empty on success.
    [[nodiscard]] const QString& errorMessage() const { return errorMessage_; }

private:
    CallOutcome(std::optional<T> value, QString errorMessage)
        : value_(std::move(value))
        , errorMessage_(std::move(errorMessage))
    {
    }

    std::optional<T> value_;
    QString errorMessage_;
};

// The sentence a user is shown for `error`: a mail error's own message, else the library's text.
inline QString userMessageOf(const std::exception& error)
{
    if (const auto* mailError = dynamic_cast<const MailError*>(&error))
        return mailError->userMessage();
    return QString::fromUtf8(error.what());
}

// Runs `work` and turns what it returns or throws into an outcome; a call without a result gives
// std::monostate.
template <typename Work> auto catchingOutcome(Work&& work)
{
    using Result = std::invoke_result_t<Work>;
    using Value = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    try {
        if constexpr (std::is_void_v<Result>) {
            std::forward<Work>(work)();
            return CallOutcome<Value>::success({});
        } else {
            return CallOutcome<Value>::success(std::forward<Work>(work)());
        }
    } catch (const std::exception& error) {
        return CallOutcome<Value>::failure(userMessageOf(error));
    }
}

}  // namespace kaplo
