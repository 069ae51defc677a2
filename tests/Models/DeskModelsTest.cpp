#include "Models/DeskModels.h"
#include "Models/MemberNames.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QStringList trayIDs(const QList<DeskTray>& trays)
{
    QStringList ids;
    for (const DeskTray& tray : trays)
        ids.append(tray.id);
    return ids;
}

TEST(DeskModelsTest, BuiltInTraysAreNamedByTheDesk)
{
    struct Row {
        QString deskID;
        QStringList ids;
    };
    const Row rows[] = {
        { "default", { "in_tray", "invoice", "ticket", "holiday", "order" } },
        { "desk_1a2b3c4d",
            { "desk_1a2b3c4d::in_tray", "desk_1a2b3c4d::invoice", "desk_1a2b3c4d::ticket",
                "desk_1a2b3c4d::holiday", "desk_1a2b3c4d::order" } },
        { "Default",
            { "Default::in_tray", "Default::invoice", "Default::ticket", "Default::holiday",
                "Default::order" } },
        { "", { "::in_tray", "::invoice", "::ticket", "::holiday", "::order" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.deskID.toStdString());
        const QList<DeskTray> trays = DeskTray::defaultTrays(row.deskID);
        EXPECT_EQ(trayIDs(trays), row.ids);
        for (qsizetype index = 0; index < trays.size(); ++index) {
            EXPECT_EQ(trays.at(index).deskID, row.deskID);
            EXPECT_TRUE(trays.at(index).isSystem);
            EXPECT_EQ(trays.at(index).sortOrder, index);
        }
        EXPECT_EQ(inTrayID(row.deskID), row.ids.first());
    }
    EXPECT_EQ(DeskTray::defaults(), DeskTray::defaultTrays(QStringLiteral("default")));

    const DeskTray& inTray = DeskTray::defaults().first();
    EXPECT_EQ(inTray.name, QStringLiteral("In Tray"));
    EXPECT_EQ(inTray.kind, TrayKind::general);
    EXPECT_EQ(DeskTray::defaults().at(4).iconName, QStringLiteral("shippingbox.fill"));
    EXPECT_EQ(DeskTray::defaults().at(2).colorHex, QStringLiteral("#7C3AED"));
}

TEST(DeskModelsTest, BuiltInDeskAndWorkspaces)
{
    EXPECT_EQ(Desk::defaultDesk(), (Desk { "default", "Main Desk", "desktopcomputer", "#2563EB", false, 0 }));
    EXPECT_EQ(BusinessWorkspace::defaults(),
        (QList<BusinessWorkspace> { { "personal", "Personal", "#0D9488", "person", 0 },
            { "work", "Work", "#2563EB", "briefcase", 1 } }));
}

TEST(DeskModelsTest, OverviewCountsOnlyActionRequired)
{
    TraySummaryMetrics metrics { DeskTray::defaults().first(), 5, 0, 3, 2 };
    EXPECT_TRUE(metrics.isUpToDate());
    EXPECT_EQ(metrics.id(), QStringLiteral("in_tray"));
    metrics.actionRequiredCount = 1;
    EXPECT_FALSE(metrics.isUpToDate());

    EXPECT_TRUE((DeskDashboardSnapshot { 12, 4, 0, 7, 1, {} }.isDeskClear()));
    EXPECT_FALSE((DeskDashboardSnapshot { 0, 0, 1, 0, 0, {} }.isDeskClear()));
    EXPECT_TRUE(DeskDashboardSnapshot::empty().isDeskClear());
    EXPECT_TRUE(DeskDashboardSnapshot::empty().trayMetrics.isEmpty());
}

TEST(DeskModelsTest, FreshIdentifiersHaveTheirPrefixAndEightLowerCaseCharacters)
{
    const std::pair<QString, QString> rows[] = {
        { makeDeskID(), "desk_" },
        { makeWorkspaceID(), "ws_" },
        { makeRoutingRuleID(), "rule_" },
        { makeSignatureID(), "sig_" },
        { makeOutboxItemID(), "out_" },
        { makeCustomTrayID("desk_1"), "desk_1::tray_" },
    };
    for (const auto& [id, prefix] : rows) {
        SCOPED_TRACE(id.toStdString());
        const QRegularExpression form(
            QStringLiteral("\\A") + QRegularExpression::escape(prefix) + QStringLiteral("[0-9a-f]{8}\\z"));
        EXPECT_TRUE(form.match(id).hasMatch());
    }
    EXPECT_NE(makeDeskID(), makeDeskID());
}

TEST(DeskModelsTest, TrayKindTextsAreExact)
{
    EXPECT_EQ(fromString<TrayKind>(QStringLiteral("invoice")), TrayKind::invoice);
    EXPECT_EQ(fromString<TrayKind>(QStringLiteral("Invoice")), std::nullopt);
    EXPECT_EQ(allCases<TrayKind>().size(), 6);
    EXPECT_EQ(allCases<TrayKind>().last(), TrayKind::custom);
}

// The user's name as a German desktop's catalogue gives it.
class GermanMe final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "kaplo::DeskMembers" && QByteArray(source) == "Me"
            ? QStringLiteral("Ich")
            : QString();
    }
    [[nodiscard]] bool isEmpty() const override { return false; }
};

// The row a desk starts with for the user is stored as "Me" and shown in the user's language, in the
// roster and as a message's assignee; a teammate called Me, or the row once the user named it, is shown
// as it stands.
TEST(DeskModelsTest, TheUsersStartingRowIsShownInTheUsersLanguage)
{
    GermanMe german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const DeskMember own = usersStartingRow(QStringLiteral("d1"));
    EXPECT_EQ(own.id, QStringLiteral("me::d1"));
    EXPECT_EQ(own.name, QStringLiteral("Me")) << "stored in English";
    const auto assignedTo = [](std::optional<QString> id, std::optional<QString> name) {
        CorrespondenceWorkflow workflow;
        workflow.assignedMemberID = std::move(id);
        workflow.assigneeName = std::move(name);
        return shownAssigneeName(workflow);
    };
    struct Case {
        const char* name;
        DeskMember member;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        { "the user's starting row", own, QStringLiteral("Ich") },
        { "a teammate called Me",
            DeskMember { QStringLiteral("d1::u7"), QStringLiteral("d1"), QStringLiteral("Me"), {}, false },
            QStringLiteral("Me") },
        { "the starting row renamed", DeskMember { own.id, own.deskID, QStringLiteral("Anna"), {}, true },
            QStringLiteral("Anna") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shownMemberName(row.member), row.shown);
        EXPECT_EQ(assignedTo(row.member.id, row.member.name), row.shown);
    }
    EXPECT_EQ(assignedTo(own.id, QString()), std::nullopt) << "an empty name is no assignee";
    EXPECT_EQ(assignedTo(std::nullopt, std::nullopt), std::nullopt);
    QCoreApplication::removeTranslator(&german);
}

}  // namespace
}  // namespace kaplo
