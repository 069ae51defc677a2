#include "Models/JsonCoding.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

JsonDecodingError::Code failureKind(const std::function<void()>& decode)
{
    try {
        decode();
    } catch (const JsonDecodingError& error) {
        return error.code();
    }
    ADD_FAILURE() << "no JsonDecodingError";
    return JsonDecodingError::Code::notJson;
}

TEST(JsonCodingTest, TimePointsCountFrom2001)
{
    const QDateTime origin(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(json::fromReferenceSeconds(0), origin);
    EXPECT_EQ(json::fromReferenceSeconds(-0.5), origin.addMSecs(-500));
    EXPECT_DOUBLE_EQ(json::toReferenceSeconds(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), -978'307'200.0);
    const QDateTime precise = origin.addMSecs(734'567'890'123);
    EXPECT_EQ(json::fromReferenceSeconds(json::toReferenceSeconds(precise)), precise);

    for (const double bad : { 1e300, -1e300, std::numeric_limits<double>::infinity() }) {
        EXPECT_EQ(failureKind([bad] { (void)json::fromReferenceSeconds(bad); }),
            JsonDecodingError::Code::invalidValue);
    }
}

TEST(JsonCodingTest, ValueFormsAreStrict)
{
    using Kind = JsonDecodingError::Code;
    struct Row {
        const char* name;
        std::function<void()> decode;
        Kind kind;
    };
    const Row rows[] = {
        { "fraction-as-integer", [] { (void)json::decode<qint64>(1.5); }, Kind::invalidValue },
        { "port-above-range", [] { (void)json::decode<quint16>(65536); }, Kind::invalidValue },
        { "negative-unsigned", [] { (void)json::decode<quint32>(-1); }, Kind::invalidValue },
        { "huge-integer", [] { (void)json::decode<qint64>(1e19); }, Kind::invalidValue },
        { "integer-as-string", [] { (void)json::decode<qint64>(QStringLiteral("1")); }, Kind::wrongType },
        { "bool-as-number", [] { (void)json::decode<bool>(1); }, Kind::wrongType },
        { "uuid-with-braces",
            [] { (void)json::decode<QUuid>(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}")); },
            Kind::invalidValue },
        { "uuid-short", [] { (void)json::decode<QUuid>(QStringLiteral("0F8FAD5B")); }, Kind::invalidValue },
        { "base64-garbage", [] { (void)json::decode<QByteArray>(QStringLiteral("a*b")); },
            Kind::invalidValue },
        { "base64-non-latin", [] { (void)json::decode<QByteArray>(QStringLiteral("äää=")); },
            Kind::invalidValue },
        { "list-element",
            [] {
                (void)json::decode<QList<QString>>(QJsonArray { QStringLiteral("a"), 1 });
            },
            Kind::wrongType },
        { "not-json", [] { (void)json::parse("{\"a\":"); }, Kind::notJson },
        { "scalar-document", [] { (void)json::parse("12"); }, Kind::notJson },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(failureKind(row.decode), row.kind);
    }
}

TEST(JsonCodingTest, AcceptedValueForms)
{
    EXPECT_EQ(json::decode<quint16>(65535.0), 65535);
    EXPECT_EQ(json::decode<qint64>(json::parse("[9007199254740993]").toArray().at(0)), 9007199254740993LL);
    EXPECT_EQ(json::uuidText(json::decode<QUuid>(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"))),
        QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(json::decode<QUuid>(QStringLiteral("00000000-0000-0000-0000-000000000000")), QUuid());
    EXPECT_EQ(json::decode<QByteArray>(QString()), QByteArray());
    EXPECT_EQ(json::decode<QByteArray>(json::encode(QByteArray("\0\xff", 2))), QByteArray("\0\xff", 2));
}

TEST(JsonCodingTest, UserMessageNamesTheKey)
{
    try {
        const json::ObjectReader reader(QJsonObject { { QStringLiteral("a"), 1 } });
        (void)reader.required<QString>("b");
        FAIL();
    } catch (const JsonDecodingError& error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The data could not be read: \"b\" is missing."));
    }
}

}  // namespace
}  // namespace kaplo
