#include "Models/RoutingRule.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

RoutingRule rule(const QString& pattern)
{
    return RoutingRule::make(QStringLiteral("rule_1"), QStringLiteral("default"), pattern,
        CorrespondenceEnvironment::desk, QStringLiteral("invoice"), std::nullopt,
        QDateTime::currentDateTimeUtc());
}

QList<EmailAddress> senders(const QStringList& addresses)
{
    QList<EmailAddress> list;
    for (const QString& address : addresses)
        list.append(EmailAddress { std::nullopt, address });
    return list;
}

TEST(RoutingRuleTest, InitializerNormalisesThePattern)
{
    EXPECT_EQ(rule(QStringLiteral(" \n Billing@Example.COM \t")).senderPattern,
        QStringLiteral("billing@example.com"));
}

TEST(RoutingRuleTest, PatternForms)
{
    struct Row {
        const char* name;
        QString pattern;
        QString address;
        bool matches;
    };
    const Row rows[] = {
        { "address-any-case-and-spaces", " Billing@Example.COM\n", "  BILLING@example.com ", true },
        { "address-other-user", "billing@example.com", "sales@example.com", false },
        { "address-subdomain", "billing@example.com", "billing@mail.example.com", false },
        { "at-domain", "@example.com", "u@example.com", true },
        { "at-domain-subdomain", "@example.com", "u@mail.example.com", false },
        { "at-domain-longer-domain", "@example.com", "u@example.com.au", false },
        { "at-domain-bare-domain", "@example.com", "example.com", false },
        { "at-domain-glued-label", "@example.com", "u@myexample.com", false },
        { "domain", "example.com", "u@example.com", true },
        { "domain-subdomain", "example.com", "u@a.b.example.com", true },
        { "domain-bare-address", "example.com", "example.com", true },
        { "domain-glued-label", "example.com", "u@myexample.com", false },
        { "domain-longer-domain", "example.com", "u@example.com.au", false },
        { "domain-in-local-part", "example.com", "example.com@other.org", false },
        { "domain-second-at", "example.com", "a@b@example.com", false },
        { "empty-pattern", "", "", false },
        { "blank-pattern", "   ", "u@example.com", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rule(row.pattern).matches(senders({ row.address })), row.matches);
    }
}

TEST(RoutingRuleTest, ListsAndDisplayNames)
{
    const RoutingRule domain = rule(QStringLiteral("example.com"));
    EXPECT_FALSE(domain.matches({}));
    EXPECT_TRUE(domain.matches(senders({ QStringLiteral("x@other.org"), QStringLiteral("y@example.com") })));
    EXPECT_FALSE(
        domain.matches({ EmailAddress { QStringLiteral("example.com"), QStringLiteral("x@other.org") } }));
}

TEST(RoutingRuleTest, DecodedPatternIsNormalisedWhenMatching)
{
    RoutingRule decoded = rule(QString());
    decoded.senderPattern = QStringLiteral("  @Example.COM");
    EXPECT_TRUE(decoded.matches(senders({ QStringLiteral("u@example.com") })));
}

}  // namespace
}  // namespace kaplo
