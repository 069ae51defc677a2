#pragma once

#include "Models/MailError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

// Strict JSON coding of the mail records.
//
// Every record is one JSON object whose keys are its field names. Optional fields are left out when
// absent; a missing key or null reads as absent. Every other key is required: a missing key, a value of
// the wrong JSON type or an unknown enumeration text fails the whole decoding with JsonDecodingError, and
// nothing is defaulted. Unknown keys are ignored. Value forms: time points are seconds since
// 2001-01-01 00:00:00 UTC (fractions allowed), UUIDs upper-case hyphenated text without braces, bytes
// standard base64 text, enumerations their stored text.
//
// A record type T takes part by providing `QJsonObject toJson(const T&)` (found by argument-dependent
// lookup) and an explicit specialisation of `fromJson<T>`. An enumeration E takes part by providing
// `QString toString(E)` and a specialisation of `allCases<E>()`.

namespace kaplo {

class JsonDecodingError final : public MailErrorFamily<JsonDecodingError> {
public:
    enum class Code {
        notJson,  // the bytes are no JSON document
        missingKey,  // a required key is missing or null
        wrongType,  // a value has another JSON type than the field needs
        invalidValue,  // right type, but no value of the field (unknown enum text, bad UUID, out of range)
    };

    JsonDecodingError(Code code, QString detail);

    [[nodiscard]] Code code() const { return code_; }
    // Where in the document the failure is, as "draft.attachments[2].data"; empty for the whole value.
    [[nodiscard]] const QString& path() const { return path_; }
    // What was expected or found, for diagnosis.
    [[nodiscard]] const QString& detail() const { return detail_; }

    // Adds the key or index of the enclosing value in front of the path while the error travels up.
    void prependPath(const QString& segment);

    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const JsonDecodingError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_ && path_ == other.path_;
    }

private:
    Code code_;
    QString detail_;
    QString path_;
};

// Stored texts and case lists of the record enumerations. Specialised next to each enumeration.
template <typename E> QList<E> allCases();

// The case whose stored text is exactly `text` (letter case counts), or none.
template <typename E> std::optional<E> fromString(const QString& text)
{
    for (const E value : allCases<E>()) {
        if (toString(value) == text)
            return value;
    }
    return std::nullopt;
}

// Decodes one record from its JSON object. Specialised next to each record type; an enumeration decodes
// from its stored text without a specialisation.
template <typename T> T fromJson(const QJsonValue& value);

namespace json {

// --- Value forms ---------------------------------------------------------------------------------------

// Seconds since 2001-01-01 00:00:00 UTC, the time-point form of every JSON record.
[[nodiscard]] double toReferenceSeconds(const QDateTime& time);
// The UTC time point of a reference-seconds number; throws invalidValue when it is not finite or beyond
// the range QDateTime can hold.
[[nodiscard]] QDateTime fromReferenceSeconds(double seconds);

// Upper-case hyphenated text without braces, as "0F8FAD5B-D9CB-469F-A165-70867728950E".
[[nodiscard]] QString uuidText(const QUuid& uuid);
// The UUID of a hyphenated 36-character text (either letter case, no braces), or none.
[[nodiscard]] std::optional<QUuid> parseUuid(const QString& text);

// --- Documents -----------------------------------------------------------------------------------------

// Parses a JSON document (an object or an array); throws JsonDecodingError(notJson) otherwise.
[[nodiscard]] QJsonValue parse(const QByteArray& bytes);
// The compact UTF-8 text of an object.
[[nodiscard]] QByteArray serialize(const QJsonObject& object);

// --- Decoding single values ----------------------------------------------------------------------------

[[noreturn]] void throwWrongType(const char* expected);

// The object of a value, or a wrongType error.
[[nodiscard]] QJsonObject requireObject(const QJsonValue& value);
[[nodiscard]] QJsonArray requireArray(const QJsonValue& value);
[[nodiscard]] QString requireString(const QJsonValue& value);
[[nodiscard]] bool requireBool(const QJsonValue& value);
[[nodiscard]] double requireNumber(const QJsonValue& value);
// An integral JSON number in the 64-bit signed range (1.0 counts; 1.5 does not).
[[nodiscard]] qint64 requireInt64(const QJsonValue& value);
[[nodiscard]] QDateTime requireDate(const QJsonValue& value);
[[nodiscard]] QUuid requireUuid(const QJsonValue& value);
[[nodiscard]] QByteArray requireBase64(const QJsonValue& value);

template <typename T> constexpr bool isList = false;
template <typename T> constexpr bool isList<QList<T>> = true;

// Decodes any value form: text, Boolean, number, integer (range-checked for the target type), time
// point, UUID, bytes, enumeration, list of any of these, or a nested record (through fromJson<T>).
template <typename T> T decode(const QJsonValue& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return requireString(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return requireBool(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(requireNumber(value));
    } else if constexpr (std::is_integral_v<T>) {
        const qint64 number = requireInt64(value);
        if (number < static_cast<qint64>(std::numeric_limits<T>::min())
            || (number > 0
                && static_cast<quint64>(number) > static_cast<quint64>(std::numeric_limits<T>::max()))) {
            throw JsonDecodingError(
                JsonDecodingError::Code::invalidValue, QStringLiteral("number %1 out of range").arg(number));
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return requireDate(value);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return requireUuid(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return requireBase64(value);
    } else if constexpr (std::is_enum_v<T>) {
        const QString text = requireString(value);
        if (const std::optional<T> decoded = fromString<T>(text))
            return *decoded;
        throw JsonDecodingError(
            JsonDecodingError::Code::invalidValue, QStringLiteral("unknown text \"%1\"").arg(text));
    } else if constexpr (isList<T>) {
        const QJsonArray array = requireArray(value);
        T items;
        items.reserve(array.size());
        for (qsizetype index = 0; index < array.size(); ++index) {
            try {
                items.append(decode<typename T::value_type>(array.at(index)));
            } catch (JsonDecodingError& error) {
                error.prependPath(QStringLiteral("[%1]").arg(index));
                throw;
            }
        }
        return items;
    } else {
        return fromJson<T>(value);
    }
}

// --- Encoding single values ----------------------------------------------------------------------------

template <typename T> QJsonValue encode(const T& value)
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
        return QJsonValue(value);
    } else if constexpr (std::is_integral_v<T>) {
        return QJsonValue(static_cast<qint64>(value));
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return toReferenceSeconds(value);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return uuidText(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return QString::fromLatin1(value.toBase64());
    } else if constexpr (std::is_enum_v<T>) {
        return toString(value);
    } else if constexpr (isList<T>) {
        QJsonArray array;
        for (const auto& item : value)
            array.append(encode(item));
        return array;
    } else {
        return toJson(value);
    }
}

// --- Objects -------------------------------------------------------------------------------------------

// Reads the keys of one record object. Throws JsonDecodingError with the key in its path.
class ObjectReader {
public:
    // Throws wrongType when the value is no object.
    explicit ObjectReader(const QJsonValue& value);

    // A required key: missing or null throws missingKey.
    template <typename T> [[nodiscard]] T required(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            throwAt(key, JsonDecodingError(JsonDecodingError::Code::missingKey, QStringLiteral("required")));
        return decodeAt<T>(key, value);
    }

    // An optional key: missing or null reads as none; any other value must decode.
    template <typename T> [[nodiscard]] std::optional<T> optional(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return decodeAt<T>(key, value);
    }

    [[nodiscard]] const QJsonObject& object() const { return object_; }

private:
    template <typename T> T decodeAt(const char* key, const QJsonValue& value) const
    {
        try {
            return decode<T>(value);
        } catch (JsonDecodingError& error) {
            error.prependPath(QString::fromLatin1(key));
            throw;
        }
    }

    [[noreturn]] static void throwAt(const char* key, JsonDecodingError error);

    QJsonObject object_;
};

// Writes the keys of one record object.
class ObjectWriter {
public:
    template <typename T> ObjectWriter& set(const char* key, const T& value)
    {
        object_.insert(QLatin1StringView(key), encode(value));
        return *this;
    }

    // Leaves the key out when the value is absent.
    template <typename T> ObjectWriter& set(const char* key, const std::optional<T>& value)
    {
        if (value)
            object_.insert(QLatin1StringView(key), encode(*value));
        return *this;
    }

    [[nodiscard]] QJsonObject object() const { return object_; }

private:
    QJsonObject object_;
};

}  // namespace json

// Parses `bytes` as JSON and decodes one T from it.
template <typename T> T decodeJson(const QByteArray& bytes)
{
    return json::decode<T>(json::parse(bytes));
}

}  // namespace kaplo
