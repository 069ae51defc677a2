#include "Views/Desk/MyDeskDashboardView.h"

#include "State/MailStore.h"
#include "Views/Desk/DashboardCards.h"
#include "Views/Desk/FilterCapsules.h"
#include "Views/Look/DesktopColorScheme.h"
#include "Views/Look/MotionPreference.h"
#include "Views/Look/Theme.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TraySummaryMetrics metric(const QString& id, const QString& name, qint64 total, qint64 action, qint64 waiting)
{
    return { DeskTray { id, QStringLiteral("default"), name, QStringLiteral("doc.text"),
                 QStringLiteral("#7C3AED"), TrayKind::custom, 0, false },
        total, action, waiting, 0 };
}

DeskDashboardSnapshot busyDesk(int trays)
{
    DeskDashboardSnapshot snapshot;
    snapshot.receptionCount = 2;
    snapshot.totalNeedsAction = 7;
    snapshot.totalWaitingOn = 2;
    snapshot.totalDeferred = 1;
    for (int index = 0; index < trays; ++index) {
        snapshot.trayMetrics.append(metric(QStringLiteral("tray-%1").arg(index),
            QStringLiteral("Tray %1").arg(index), index, index % 3, index % 2));
    }
    return snapshot;
}

TEST(DashboardCardsTest, TrayCardTexts)
{
    EXPECT_EQ(TrayDashboardCard::itemCountText(0), QStringLiteral("0 items"));
    EXPECT_EQ(TrayDashboardCard::itemCountText(1), QStringLiteral("1 item"));
    EXPECT_EQ(TrayDashboardCard::itemCountText(2), QStringLiteral("2 items"));
    EXPECT_EQ(TrayDashboardCard::actionText(0), QStringLiteral("Up to date"));
    EXPECT_EQ(TrayDashboardCard::actionText(1), QStringLiteral("1 needs action"));
    EXPECT_EQ(TrayDashboardCard::actionText(12), QStringLiteral("12 need action"));
    EXPECT_EQ(TrayDashboardCard::waitingText(0), QString());
    EXPECT_EQ(TrayDashboardCard::waitingText(2), QStringLiteral("2 waiting"));
}

TEST(DashboardCardsTest, HoverScalesAndTintsAndLeavingRestores)
{
    TrayDashboardCard card(metric(QStringLiteral("t"), QStringLiteral("Invoices"), 1, 1, 2));
    card.resize(300, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.accessibleName(), QStringLiteral("Invoices"));
    EXPECT_EQ(card.accessibleDescription(), QStringLiteral("1 item, 1 needs action, 2 waiting"));
    const QColor rest = card.outlineColor();

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovering());
    // The card grows over time: not at once, and never back on the way (a busy machine may show
    // fewer steps of the way).
    EXPECT_LT(card.scale(), 1.01);
    double lastScale = card.scale();
    bool shrank = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shrank = shrank || card.scale() < lastScale;
            lastScale = card.scale();
            return card.scale() == 1.01;
        },
        5000));
    EXPECT_FALSE(shrank);
    EXPECT_EQ(card.outlineColor(), withOpacity(colorFromHex(QStringLiteral("#7C3AED")), 0.45));
    test::saveScreenshot(card, QStringLiteral("tray-card-hovered"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.isHovering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.scale() == 1.0; }, 5000));
    EXPECT_EQ(card.outlineColor(), rest);
}

TEST(DashboardCardsTest, AStatusCardsCountRollsToItsNewValue)
{
    GlobalStatusCard card(QStringLiteral("Needs action"), QStringLiteral("Across all trays"), 2,
        QStringLiteral("bolt.circle.fill"), colorFromHex(QStringLiteral("#2563EB")));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.setCount(40);
    EXPECT_EQ(card.count(), 40);
    // The count passes through values in between on its way, however slowly the frames come.
    bool rolled = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            rolled = rolled || (card.shownCount() > 2 && card.shownCount() < 40);
            return card.shownCount() == 40;
        },
        10000));
    EXPECT_TRUE(rolled);
    EXPECT_EQ(card.accessibleName(), QStringLiteral("Needs action: 40"));
    EXPECT_EQ(card.focusPolicy(), Qt::StrongFocus);
}

class MyDeskDashboardViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MotionPreference::instance().overrideReduceMotion(false);
        store.setDesks({ Desk { QStringLiteral("default"), QStringLiteral("Main Desk"),
            QStringLiteral("tray.2"), QStringLiteral("#2563EB"), false, 0 } });
        store.setWorkspaces({ BusinessWorkspace { QStringLiteral("work"), QStringLiteral("Work"),
                                  QStringLiteral("#0891B2"), QStringLiteral("briefcase"), 0 },
            BusinessWorkspace { QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#16A34A"),
                QStringLiteral("house"), 1 } });
    }
    void TearDown() override { MotionPreference::instance().overrideReduceMotion(std::nullopt); }

    [[nodiscard]] QStringList selectedPills() const
    {
        QStringList result;
        for (const WorkspaceFilterPill* pill : view.workspacePills()) {
            if (pill->isSelected())
                result.append(pill->text());
        }
        return result;
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MyDeskDashboardView view { store };
};

TEST_F(MyDeskDashboardViewTest, TheAttentionLineAndBadgeFollowTheDeskAndReceptionCounts)
{
    struct Row {
        const char* name;
        qint64 needsAction;
        qint64 reception;
        bool syncing;
        MyDeskDashboardView::Badge badge;
        const char* attention;
    };
    const Row rows[] = {
        { "nothing needs action", 0, 0, false, MyDeskDashboardView::Badge::fennowick,
            "All done — no outstanding actions require attention." },
        { "nothing needs action while syncing", 0, 0, true, MyDeskDashboardView::Badge::fennowick,
            "All done — no outstanding actions require attention." },
        { "one item", 1, 0, false, MyDeskDashboardView::Badge::none,
            "1 item requires your attention across your trays." },
        { "seven items", 7, 0, false, MyDeskDashboardView::Badge::none,
            "7 items require your attention across your trays." },
        { "seven items while syncing", 7, 0, true, MyDeskDashboardView::Badge::syncPulse,
            "7 items require your attention across your trays." },
        { "a clear desk, one message unrouted", 0, 1, false, MyDeskDashboardView::Badge::none,
            "No desk item needs action. 1 message in Reception still needs routing." },
        { "a clear desk, Reception full", 0, 151, false, MyDeskDashboardView::Badge::none,
            "No desk item needs action. 151 messages in Reception still need routing." },
        { "work on the desk and in Reception", 2, 3, false, MyDeskDashboardView::Badge::none,
            "2 items require your attention across your trays. 3 messages in Reception still need "
            "routing." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStore::SyncStates states;
        if (row.syncing)
            states.insert(QUuid::createUuid(), SyncState::syncing(QStringLiteral("INBOX")));
        store.setSyncStates(states);
        DeskDashboardSnapshot snapshot;
        snapshot.totalNeedsAction = row.needsAction;
        snapshot.receptionCount = row.reception;
        store.setDashboard(snapshot);
        EXPECT_EQ(view.badge(), row.badge);
        EXPECT_EQ(view.attention(), QString::fromUtf8(row.attention));
        EXPECT_EQ(view.statusCards().first()->count(), row.needsAction);
    }
}

TEST_F(MyDeskDashboardViewTest, ReviewReceptionShowsFromOneAndOpensReception)
{
    DeskDashboardSnapshot snapshot;
    store.setDashboard(snapshot);
    EXPECT_FALSE(view.reviewReceptionButton().isVisibleTo(&view));
    snapshot.receptionCount = 1;
    store.setDashboard(snapshot);
    EXPECT_TRUE(view.reviewReceptionButton().isVisibleTo(&view));
    EXPECT_EQ(view.reviewReceptionButton().text(), QStringLiteral("Review Reception (1)"));
    view.reviewReceptionButton().click();
    EXPECT_EQ(store.destination(), SidebarDestination::reception());
}

TEST_F(MyDeskDashboardViewTest, TheScopeAndThePillsFollowTheWorkspaceFilter)
{
    EXPECT_EQ(view.subtitle(), QStringLiteral("Your working environment across all workspaces"));
    EXPECT_EQ(selectedPills(), QStringList { "All Workspaces" });

    store.setActiveWorkspaceFilterID(QStringLiteral("home"));
    EXPECT_EQ(view.subtitle(), QStringLiteral("Your working environment across Home"));
    EXPECT_EQ(selectedPills(), QStringList { "Home" });

    store.setActiveWorkspaceFilterID(QStringLiteral("no-such-workspace"));
    EXPECT_EQ(view.subtitle(), QStringLiteral("Your working environment across all workspaces"));
    EXPECT_TRUE(selectedPills().isEmpty());

    view.workspacePills()[1]->click();
    EXPECT_EQ(store.activeWorkspaceFilterID(), QStringLiteral("work"));
    view.workspacePills()[0]->click();
    EXPECT_EQ(store.activeWorkspaceFilterID(), std::nullopt);
}

// A tray card opens its tray keeping every filter; a status card goes through navigation, which resets
// the tray-status, visibility and responsibility filters.
TEST_F(MyDeskDashboardViewTest, TrayCardsKeepTheFiltersAndStatusCardsResetThem)
{
    store.setDashboard(busyDesk(2));
    store.setActiveResponsibilityFilter(ResponsibilityScope::assignedToMe);
    store.setSelectedMessageIDs({ QStringLiteral("m1") });
    const QList<TrayDashboardCard*> cards = view.trayCards();
    ASSERT_EQ(cards.size(), 2);
    cards[1]->click();
    EXPECT_EQ(store.destination(), SidebarDestination::tray(QStringLiteral("tray-1")));
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::assignedToMe);
    EXPECT_TRUE(store.selectedMessageIDs().isEmpty());

    view.statusCards()[1]->click();
    EXPECT_EQ(store.destination(), SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn));
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::unassigned);
}

TEST_F(MyDeskDashboardViewTest, TheTrayGridFitsItsColumnsToTheWidth)
{
    const std::pair<int, int> columnsByWidth[]
        = { { 200, 1 }, { 523, 1 }, { 524, 2 }, { 793, 3 }, { 1028, 3 }, { 1100, 4 } };
    for (const auto& [width, columns] : columnsByWidth) {
        SCOPED_TRACE(width);
        EXPECT_EQ(AdaptiveGridLayout::columnCount(width), columns);
        EXPECT_LE(AdaptiveGridLayout::columnWidth(width), AdaptiveGridLayout::maximumColumnWidth);
    }
    EXPECT_EQ(AdaptiveGridLayout::columnWidth(1028), 333);

    store.setDashboard(busyDesk(5));
    for (const int windowWidth : { 900, 1400 }) {
        SCOPED_TRACE(windowWidth);
        view.resize(windowWidth, 900);
        view.show();
        // The status counts roll to their values first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.statusCards().first()->shownCount() == 7; }, 3000));
        const QImage picture = test::saveScreenshot(view, QStringLiteral("dashboard-%1").arg(windowWidth));
        EXPECT_GT(test::paintedPixelCount(picture), 0);
        QSet<int> lefts;
        for (const TrayDashboardCard* card : view.trayCards()) {
            lefts.insert(card->x());
            EXPECT_GE(card->width(), AdaptiveGridLayout::minimumColumnWidth);
            EXPECT_LE(card->width(), AdaptiveGridLayout::maximumColumnWidth);
        }
        EXPECT_EQ(lefts.size(), 3);
        // The column never grows past 1080 points, so the wide window centres it.
        const QWidget* hero = view.findChild<QWidget*>(QStringLiteral("heroHeader"));
        ASSERT_NE(hero, nullptr);
        EXPECT_LE(hero->width(), 1080 - 2 * 26);
    }
}

TEST_F(MyDeskDashboardViewTest, ADeskWithoutTraysShowsOnlyTheAddTrayTile)
{
    store.setDashboard(DeskDashboardSnapshot {});
    EXPECT_TRUE(view.trayCards().isEmpty());
    ASSERT_EQ(view.trayGrid().count(), 1);
    auto* tile = qobject_cast<QAbstractButton*>(view.trayGrid().itemAt(0)->widget());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(), QStringLiteral("Add Tray"));
    tile->click();
    EXPECT_TRUE(store.showAddTraySheet());
    view.resize(900, 700);
    test::saveScreenshot(view, QStringLiteral("dashboard-empty-desk"));
}

// In dark as in light, "Add Tray" stands out from the page: its label is drawn in the theme's text
// colour, not a faint grey.
TEST(DashboardAddTrayTest, TheAddTrayTileStandsOutInLightAndDark)
{
    const QPalette own = QApplication::palette();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            setApplicationPalette(DesktopColorScheme::darkPalette());
        test::MailStoreHarness harness;
        MyDeskDashboardView view(harness.store());
        harness.store().setDashboard(DeskDashboardSnapshot {});
        view.resize(900, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* tile = view.findChild<QWidget*>(QStringLiteral("addTrayTile"));
        ASSERT_NE(tile, nullptr);
        const QImage image = tile->grab().toImage();
        const int ground = qGray(image.pixel(image.width() / 2, 4));
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, std::abs(qGray(image.pixel(x, y)) - ground));
        }
        EXPECT_GE(strongest, 120);
        test::saveScreenshot(view,
            dark ? QStringLiteral("dashboard-add-tray-dark") : QStringLiteral("dashboard-add-tray-light"));
    }
    setApplicationPalette(own);
}

}  // namespace
}  // namespace kaplo
