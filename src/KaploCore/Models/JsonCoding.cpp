#include "Models/JsonCoding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace kaplo {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 referenceEpochMSecs = 978'307'200'000;

}  // namespace

JsonDecodingError::JsonDecodingError(Code code, QString detail)
    : code_(code)
    , detail_(std::move(detail))
{
}

void JsonDecodingError::prependPath(const QString& segment)
{
    if (path_.isEmpty() || path_.startsWith(QLatin1Char('[')))
        path_ = segment + path_;
    else
        path_ = segment + QLatin1Char('.') + path_;
}

QString JsonDecodingError::userMessage() const
{
    const QString where
        = path_.isEmpty() ? QStringLiteral("the record") : QStringLiteral("\"%1\"").arg(path_);
    switch (code_) {
    case Code::notJson:
        return QCoreApplication::translate("kaplo::JsonDecodingError", "The data is not valid JSON (%1).")
            .arg(detail_);
    case Code::missingKey:
        return QCoreApplication::translate(
            "kaplo::JsonDecodingError", "The data could not be read: %1 is missing.")
            .arg(where);
    case Code::wrongType:
        return QCoreApplication::translate(
            "kaplo::JsonDecodingError", "The data could not be read: %1 should be %2.")
            .arg(where, detail_);
    case Code::invalidValue:
        return QCoreApplication::translate(
            "kaplo::JsonDecodingError", "The data could not be read: %1 has an invalid value (%2).")
            .arg(where, detail_);
    }
    Q_UNREACHABLE();
}

namespace json {

double toReferenceSeconds(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // About 31 700 years either way: beyond any real date, and small enough that every millisecond
    // survives the trip through a double.
    constexpr double limit = 1.0e12;
    if (!std::isfinite(seconds) || std::fabs(seconds) > limit) {
        throw JsonDecodingError(
            JsonDecodingError::Code::invalidValue, QStringLiteral("time point %1 out of range").arg(seconds));
    }
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs + referenceEpochMSecs, Qt::UTC);
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        throw JsonDecodingError(JsonDecodingError::Code::notJson,
            QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    }
    if (document.isArray())
        return document.array();
    return document.object();
}

QByteArray serialize(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void throwWrongType(const char* expected)
{
    throw JsonDecodingError(JsonDecodingError::Code::wrongType, QString::fromLatin1(expected));
}

QJsonObject requireObject(const QJsonValue& value)
{
    if (!value.isObject())
        throwWrongType("an object");
    return value.toObject();
}

QJsonArray requireArray(const QJsonValue& value)
{
    if (!value.isArray())
        throwWrongType("an array");
    return value.toArray();
}

QString requireString(const QJsonValue& value)
{
    if (!value.isString())
        throwWrongType("a string");
    return value.toString();
}

bool requireBool(const QJsonValue& value)
{
    if (!value.isBool())
        throwWrongType("a Boolean");
    return value.toBool();
}

double requireNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        throwWrongType("a number");
    return value.toDouble();
}

qint64 requireInt64(const QJsonValue& value)
{
    const double number = requireNumber(value);
    // A whole number that a double can hold exactly keeps its exact 64-bit value inside QJsonValue.
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (std::trunc(number) != number || number < -twoToThe63 || number >= twoToThe63) {
        throw JsonDecodingError(
            JsonDecodingError::Code::invalidValue, QStringLiteral("%1 is no 64-bit integer").arg(number));
    }
    return value.toInteger();
}

QDateTime requireDate(const QJsonValue& value)
{
    return fromReferenceSeconds(requireNumber(value));
}

QUuid requireUuid(const QJsonValue& value)
{
    const QString text = requireString(value);
    if (const std::optional<QUuid> uuid = parseUuid(text))
        return *uuid;
    throw JsonDecodingError(
        JsonDecodingError::Code::invalidValue, QStringLiteral("\"%1\" is no UUID").arg(text));
}

QByteArray requireBase64(const QJsonValue& value)
{
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        requireString(value).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw JsonDecodingError(JsonDecodingError::Code::invalidValue, QStringLiteral("no base64 text"));
    return std::move(*decoded);
}

ObjectReader::ObjectReader(const QJsonValue& value)
    : object_(requireObject(value))
{
}

void ObjectReader::throwAt(const char* key, JsonDecodingError error)
{
    error.prependPath(QString::fromLatin1(key));
    throw error;
}

}  // namespace json
MailRecovery JsonDecodingError::recovery() const
{
    return MailRecovery::final;
}

}  // namespace kaplo
