#include "Models/DeskModels.h"

#include <QRegularExpression>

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

}  // namespace
}  // namespace kaplo
