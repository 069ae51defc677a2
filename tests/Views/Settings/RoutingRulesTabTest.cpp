// The "Rules" tab: the rule a form makes, the rows' target texts, the form's controls, the chosen tray
// across a desk switch, adding, running and deleting through clicks; against the throw-away Dovecot the
// routed count in the toast, and against a local team server what an administrator and a member send.

#include "Views/Settings/RoutingRulesTab.h"

#include "IMAP/IMAPSyncService.h"
#include "Views/Look/KeyedRowList.h"
#include "Views/Settings/SettingsTabFixture.h"
#include "Views/Settings/SettingsView.h"
#include "support/LocalHttpServer.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

// These tests drive a real rules tab with simulated clicks and keys, over a store that the base
// fixture fills from a database holding two desks. What a click causes is read back in up to three
// places: the tab's rows, the store and the database. Saving and deleting finish later than the
// click, so a test waits for the toast or the rows before it reads the outcome. The team tests
// reuse the same tab and put a local HTTP server behind the store, while the Dovecot test stands
// outside the fixture and builds its own store with a socket connection.
const QDateTime createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

// An empty `trayID` is passed on as it is, which makes a rule that names no tray.
RoutingRule storedRule(const QString& id, const QString& deskID, const QString& pattern,
    CorrespondenceEnvironment environment, const std::optional<QString>& trayID)
{
    return RoutingRule::make(id, deskID, pattern, environment, trayID, std::nullopt, createdAt);
}

class RoutingRulesTabTest : public test::SettingsTabFixture {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a test starts with a window
    // that is on screen.
    void SetUp() override
    {
        // The width is the one the settings window opens with, so sizes and screenshots match what
        // a user sees there.
        tab.resize(820, 540);
        tab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    }

    // The text goes in as single key events, so the field reacts as it does to a user. They are
    // sent straight to the field, which needs no focus for it.
    void type(const QString& pattern)
    {
        // Without this, a second call would append to the pattern typed before.
        tab.patternField().clear();
        QTest::keyClicks(&tab.patternField(), pattern);
    }
    // Waits for the exact text. A toast still standing from an earlier step satisfies it at once,
    // so a test that expects the same text twice clears the toast in between. A failed assertion
    // leaves only this helper; the test itself goes on.
    void waitForToast(const QString& text)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return store().undoToastMessage() == text; }))
            << store().undoToastMessage().value_or("(no toast)").toStdString();
    }
    // Chooses the picker's item at `index` with the keyboard, as a user does.
    void pickTray(int index)
    {
        QComboBox& picker = tab.trayPicker();
        picker.setFocus();
        // Each key press moves the choice by one item, so `index` has to be one of the picker's
        // items: at either end a further press changes nothing and the loop would not finish.
        while (picker.currentIndex() < index)
            QTest::keyClick(&picker, Qt::Key_Down);
        while (picker.currentIndex() > index)
            QTest::keyClick(&picker, Qt::Key_Up);
    }

    // Made after the base fixture has loaded the store and destroyed before the harness that owns
    // it, so the tab's reference to the store holds for its whole life.
    RoutingRulesTab tab { store() };
};

TEST_F(RoutingRulesTabTest, TheFormMakesTheRuleOfTheActiveDeskAndItsChosenTray)
{
    // A fixed value makes the rule's id predictable.
    const QUuid uuid = QUuid::fromString(QStringLiteral("{6F1C2B3A-4D5E-4F60-8172-93A4B5C6D7E8}"));
    // `traysLoaded` and `workspaceFilter` set up the store before the rule is made; `environment`
    // and `trayID` are what the rule must then hold.
    struct Row {
        const char* name;
        RoutingRuleForm form;
        bool traysLoaded;
        std::optional<QString> workspaceFilter;
        CorrespondenceEnvironment environment;
        std::optional<QString> trayID;
    };
    const Row rows[] = {
        { "the chosen tray", { " News@Shop.EXAMPLE \n", "invoice", false }, true, std::nullopt,
            CorrespondenceEnvironment::desk, "invoice" },
        { "the cabinet has no tray, whatever was chosen", { "shop.example", "invoice", true }, true,
            std::nullopt, CorrespondenceEnvironment::cabinet, std::nullopt },
        { "no choice takes the first tray", { "shop.example", "", false }, true, std::nullopt,
            CorrespondenceEnvironment::desk, "in_tray" },
        { "no choice and no trays takes none", { "shop.example", "", false }, false, std::nullopt,
            CorrespondenceEnvironment::desk, std::nullopt },
        { "the workspace filter is kept", { "shop.example", "ticket", false }, true, "work",
            CorrespondenceEnvironment::desk, "ticket" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The store is shared by all rows, so trays and filter are set anew each time, or one
        // row's state would leak into the next. The empty list stands for a desk whose trays have
        // not arrived: there is no first tray to fall back on.
        store().setTrays(row.traysLoaded ? harness.database().loadTrays("default") : QList<DeskTray> {});
        store().setActiveWorkspaceFilterID(row.workspaceFilter);

        const RoutingRule rule = makeRoutingRule(row.form, store(), uuid, createdAt);

        // The id takes the first eight hex digits of the UUID in lower case: 6F1C2B3A becomes
        // rule_6f1c2b3a.
        EXPECT_EQ(rule.id, "rule_6f1c2b3a");
        EXPECT_EQ(rule.deskID, "default");
        EXPECT_EQ(rule.senderPattern, row.form.pattern.trimmed().toLower());
        EXPECT_EQ(rule.targetEnvironment, row.environment);
        EXPECT_EQ(rule.targetTrayID, row.trayID);
        EXPECT_EQ(rule.targetWorkspaceID, row.workspaceFilter);
        EXPECT_EQ(rule.createdAt, createdAt);
    }
    // A random UUID shows that the shape of the id does not hang on the fixed one above. The form
    // gives only a pattern and leaves the tray and the cabinet at their defaults.
    EXPECT_TRUE(QRegularExpression("^rule_[0-9a-f]{8}$")
                    .match(makeRoutingRule({ "x" }, store(), QUuid::createUuid(), createdAt).id)
                    .hasMatch());
}

TEST_F(RoutingRulesTabTest, RowsNameTheirTargetWithTheActiveDesksTrays)
{
    struct Row {
        const char* name;
        RoutingRule rule;
        QString target;
    };
    // Several rows set two facts against each other. The first names a tray as well, yet the
    // cabinet wins. The last names "invoice", which the active desk does have, yet the missing
    // desk is what shows. The custom tray of the other desk falls back to "In Tray" because only
    // the active desk's trays are searched.
    const Row rows[] = {
        { "the cabinet",
            storedRule("r1", "default", "a@b.example", CorrespondenceEnvironment::cabinet, "invoice"),
            "→ Filing Cabinet" },
        { "a tray of the desk",
            storedRule("r2", "default", "@b.example", CorrespondenceEnvironment::desk, "invoice"),
            "→ Invoice Tray" },
        { "no tray: the general tray",
            storedRule("r3", "default", "b.example", CorrespondenceEnvironment::desk, {}), "→ In Tray" },
        { "a tray that is gone",
            storedRule("r4", "default", "c.example", CorrespondenceEnvironment::desk, "gone"), "→ In Tray" },
        { "another desk's custom tray",
            storedRule(
                "r5", otherDesk, "d.example", CorrespondenceEnvironment::desk, otherDesk + "::tray_lab"),
            "→ In Tray" },
        { "a deleted desk's rule",
            storedRule("r6", "desk_deleted", "e.example", CorrespondenceEnvironment::desk, "invoice"),
            "→ Deleted desk" },
    };
    QList<RoutingRule> rules;
    for (const Row& row : rows)
        rules.append(row.rule);
    store().setRoutingRules(rules);

    // The rows follow the store's order and are there as soon as the rules are set, without
    // waiting. The lookups below need them, hence the fatal check.
    ASSERT_EQ(tab.ruleList().ids(), (QStringList { "r1", "r2", "r3", "r4", "r5", "r6" }));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Empty labels are left out of `rowTexts`, so this also proves that a row shows exactly
        // two texts, the pattern before the target.
        EXPECT_EQ(
            rowTexts(tab.ruleList(), row.rule.id), (QStringList { row.rule.senderPattern, row.target }));
        EXPECT_NE(rowControl(tab.ruleList(), row.rule.id, "Run Now"), nullptr);
        EXPECT_NE(rowControl(tab.ruleList(), row.rule.id, "Delete Rule"), nullptr);
    }

    // With the other desk's trays loaded, r5's tray id desk_team::tray_lab is found, and the same
    // rule changes its text.
    switchDesk(otherDesk);
    EXPECT_EQ(rowTexts(tab.ruleList(), "r5").last(), "→ R&D <b>Lab</b>") << "the targets follow the desk";
}

TEST_F(RoutingRulesTabTest, AddRuleWaitsForAPatternAndTheCabinetHidesThePicker)
{
    QPushButton& add = tab.addButton();
    EXPECT_FALSE(add.isEnabled());
    // Blanks alone count as no pattern, since trimming would leave nothing to match a sender with.
    for (const QString& blank : { QStringLiteral("   "), QStringLiteral(" \t ") }) {
        type(blank);
        EXPECT_FALSE(add.isEnabled()) << "blank: '" << blank.toStdString() << "'";
    }
    // Typed behind the blanks the loop left in the field: one visible character is enough.
    QTest::keyClicks(&tab.patternField(), "x");
    EXPECT_TRUE(add.isEnabled());

    EXPECT_EQ(tab.trayPicker().currentText(), "In Tray") << "the first tray is chosen on showing";
    EXPECT_EQ(tab.trayPicker().width(), 150);
    // Item 2 is the third tray, after In Tray and Invoice Tray. The built-in desk's trays have
    // plain ids such as "ticket".
    pickTray(2);
    EXPECT_EQ(tab.form().targetTrayID, "ticket");
    // A check box takes clicks only on its box and label, and the widget can be wider than both. A
    // point 8 pixels from the left edge lands on the box.
    QTest::mouseClick(&tab.cabinetToggle(), Qt::LeftButton, {}, QPoint(8, tab.cabinetToggle().height() / 2));
    EXPECT_TRUE(tab.form().sendToCabinet);
    EXPECT_FALSE(tab.trayPicker().isVisible());
    QTest::keyClick(&tab.cabinetToggle(), Qt::Key_Space);
    EXPECT_TRUE(tab.trayPicker().isVisible());
    EXPECT_EQ(tab.trayPicker().currentText(), "Ticket Tray") << "the earlier choice shows again";
}

// A tray chosen on one desk never reaches a rule of another.
TEST_F(RoutingRulesTabTest, TheChosenTrayFollowsADeskSwitch)
{
    // A choice other than the first is needed, or the fall back to "In Tray" after the switch
    // would prove nothing.
    pickTray(1);
    ASSERT_EQ(tab.form().targetTrayID, "invoice");

    switchDesk(otherDesk);
    // The id "invoice" does not exist on the other desk, whose tray ids start with "desk_team::",
    // so the picker returns to the first tray.
    EXPECT_EQ(tab.trayPicker().currentText(), "In Tray");
    type("news@shop.example");
    QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
    waitForToast("Rule saved for news@shop.example");

    ASSERT_EQ(store().routingRules().size(), 1);
    EXPECT_EQ(store().routingRules().first().deskID, otherDesk);
    // The saved rule has to name the new desk's own tray. A plain "in_tray" would be the built-in
    // desk's.
    EXPECT_EQ(store().routingRules().first().targetTrayID, otherDesk + "::in_tray");

    // A reload that keeps the chosen tray keeps the choice.
    pickTray(2);
    // The list is new but holds the same ids, and the choice is expected to survive by its id.
    store().setTrays(harness.database().loadTrays(otherDesk));
    EXPECT_EQ(tab.form().targetTrayID, otherDesk + "::ticket");
}

TEST_F(RoutingRulesTabTest, AddingRunningAndDeletingByClicks)
{
    type("  News@Shop.EXAMPLE ");
    QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
    // Read straight after the click, before the test waits for anything, so this is the state
    // while the save may still be running.
    EXPECT_TRUE(tab.patternField().text().isEmpty()) << "cleared before the save";
    EXPECT_FALSE(tab.addButton().isEnabled());
    // The button is disabled by now because the field is empty, so this click stands for a hasty
    // double click.
    QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
    // No count follows the address because the store holds no mail to route.
    waitForToast("Rule saved for news@shop.example");
    ASSERT_EQ(tab.ruleList().ids().size(), 1) << "a second click adds nothing";
    const QString id = tab.ruleList().ids().first();
    EXPECT_EQ(rowTexts(tab.ruleList(), id), (QStringList { "news@shop.example", "→ In Tray" }));
    EXPECT_EQ(harness.database().loadRoutingRules().size(), 1);

    // Run Now shows the same text as saving did. If the old toast stayed, the wait below would
    // pass before the run had done anything.
    store().setUndoToastMessage(std::nullopt);
    QTest::mouseClick(rowControl(tab.ruleList(), id, "Run Now"), Qt::LeftButton);
    waitForToast("Rule saved for news@shop.example");

    QTest::mouseClick(rowControl(tab.ruleList(), id, "Delete Rule"), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing asks first";
    // The row goes only once the deletion has come back through the store, so it has to be waited
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.ruleList().ids().isEmpty(); }));
    EXPECT_TRUE(harness.database().loadRoutingRules().isEmpty());
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

// Return in the pattern adds the rule, and after a click on "Add Rule" the focus is back in the pattern
// for the next one, never on a row whose Space would run or delete it.
TEST_F(RoutingRulesTabTest, ReturnAddsARuleAndTheFocusStaysInThePattern)
{
    // Focus moves as on a desktop only in an active window.
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    QTest::mouseClick(&tab.patternField(), Qt::LeftButton);
    QTest::keyClicks(&tab.patternField(), "news@shop.example");
    QTest::keyClick(&tab.patternField(), Qt::Key_Return);
    waitForToast("Rule saved for news@shop.example");
    // The window's own focus child is asked for, not the application's, so the answer holds even
    // if another window becomes active meanwhile.
    EXPECT_EQ(tab.window()->focusWidget(), &tab.patternField());

    QTest::keyClicks(&tab.patternField(), "@b.example");
    // The click empties the pattern and so disables the button. Qt moves the focus on when the
    // widget that has it is disabled, and the next one could be a button in a row.
    QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.ruleList().ids().size() == 2; }));
    EXPECT_EQ(tab.window()->focusWidget(), &tab.patternField());
    // The key goes to whichever widget has the focus: on a focused "Delete Rule" it would remove a
    // rule.
    QTest::keyClick(tab.window()->focusWidget(), Qt::Key_Space);
    // A deletion would take a moment to reach the rows, so the count is read only after a pause.
    QTest::qWait(100);
    EXPECT_EQ(tab.ruleList().ids().size(), 2) << "the space went to the pattern, not to a row";
}

TEST_F(RoutingRulesTabTest, TabReachesEveryControl)
{
    // One rule gives exactly two row buttons, which with the three controls of the form make the
    // five steps below.
    store().setRoutingRules(
        { storedRule("r1", "default", "a@b.example", CorrespondenceEnvironment::desk, {}) });
    tab.activateWindow();
    tab.ruleList().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.ruleList().hasFocus(); }));
    QStringList reached;
    for (int step = 0; step < 5; ++step) {
        // The focused widget is asked for anew at each step, since the key before has moved the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Controls without an accessible name are known by their button text.
        reached.append(focused->accessibleName().isEmpty() ? focused->property("text").toString()
                                                           : focused->accessibleName());
    }
    // "Add Rule" is disabled while the pattern is empty, and Tab passes over disabled controls.
    EXPECT_EQ(
        reached, (QStringList { "Run Now", "Delete Rule", "Sender or @domain", "File to Cabinet", "Tray" }));
}

TEST_F(RoutingRulesTabTest, Screenshot)
{
    store().setRoutingRules({
        storedRule("r1", "default", "billing@supplier.example", CorrespondenceEnvironment::desk, "invoice"),
        storedRule("r2", "default", "@newsletter.example", CorrespondenceEnvironment::cabinet, {}),
        storedRule("r3", "default", "R&D <b>partners</b>.example", CorrespondenceEnvironment::desk,
            "default::tray_lab"),
        storedRule(
            "r4", otherDesk, "ops@team.example", CorrespondenceEnvironment::desk, otherDesk + "::ticket"),
    });
    // Item 5 is the custom tray, whose name holds markup characters, as the check below confirms.
    pickTray(5);
    type("@shop.example");
    const QImage shot = test::saveScreenshot(tab, QStringLiteral("settings-rules"));
    EXPECT_GT(test::paintedPixelCount(shot), 0);
    EXPECT_EQ(tab.trayPicker().currentText(), "R&D <b>Lab</b>") << "tray names show as typed";

    tab.trayPicker().showPopup();
    // The open list is a window of its own, so a picture of the tab would not contain it.
    QWidget* popup = tab.trayPicker().view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    test::saveScreenshot(*popup, QStringLiteral("settings-rules-tray-picker"));
    tab.trayPicker().hidePopup();
}

TEST_F(RoutingRulesTabTest, InTheSettingsWindow)
{
    store().setRoutingRules({ storedRule(
        "r1", "default", "billing@supplier.example", CorrespondenceEnvironment::desk, "invoice") });
    SettingsWindow window(&store());
    // Tabs count from 0: Accounts, Desks, Workspaces, Signatures, then Rules at 4.
    window.tabs()->setCurrentIndex(4);
    // The fixture's own tab is open over the same store, so the one inside this window has to be
    // looked up.
    auto* shown = window.tabs()->currentWidget()->findChild<RoutingRulesTab*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ruleList().ids(), QStringList { "r1" });
    test::saveScreenshot(window, QStringLiteral("settings-window-rules"));

    // The application has a focus widget only while one of its windows is active, and the
    // fixture's tab may be the active one.
    ASSERT_TRUE(test::activateWindow(window));
    shown->ruleList().setFocus();
    QTest::keyClick(&shown->ruleList(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), "Run Now")
        << "the rows' buttons follow the list inside the window too";
}

// --- Against the real peers ------------------------------------------------------------------------------

TEST(RoutingRulesTabOnDovecot, ANewRuleRoutesWhatWaitsInReceptionAndRunNowFindsNothingLeft)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    IMAPSyncService::Settings settings;
    // The test certificates' authority is handed to the transport because the account below
    // connects with STARTTLS.
    settings.transportFactory = socketTransportFactory({ test::testCertificates().authority() });
    test::MailStoreHarness harness(MailStoreTimings {}, std::move(settings));
    MailStore& store = harness.store();
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.displayName = QStringLiteral("Work");
    account.emailAddress = user.name + QStringLiteral("@example.com");
    account.host = dovecot.host;
    account.port = dovecot.imapPort;
    account.security = IMAPSecurityMode::starttls;
    account.username = user.name;
    account.deskID = QStringLiteral("default");
    // The account goes to the sync service with its password and to the store without it.
    harness.service().addOrUpdateAccount(account, user.password);
    store.setAccounts({ account });
    store.setDesks(harness.database().loadDesks());
    store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
    const test::Maildir inbox(dovecot.mailRoot, user.name, QStringLiteral("INBOX"));
    // The capitals in the second sender show that a domain pattern matches whatever the case. The
    // third belongs to another domain and must stay.
    const QByteArray senders[] = { "billing@supplier.example", "Sales@Supplier.example", "ada@example.com" };
    int index = 0;
    // The template's sender address is swapped for the wanted one; for the third message the swap
    // changes nothing.
    for (const QByteArray& sender : senders)
        inbox.addSeen(test::testMessage(++index).replace("ada@example.com", sender));
    ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));
    store.navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 3; }, 10'000));

    RoutingRulesTab tab(store);
    tab.show();
    QTest::keyClicks(&tab.patternField(), "@supplier.example");
    QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
    // Two of the three senders are at supplier.example, so two messages are routed and one is
    // left.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.undoToastMessage() == "Rule saved for @supplier.example (2 routed now)"; },
        10'000))
        << store.undoToastMessage().value_or("(no toast)").toStdString();
    EXPECT_EQ(store.messages().size(), 1) << "Reception keeps the other sender's mail";

    store.setUndoToastMessage(std::nullopt);
    // `rowControl` is public and static so that a test outside the fixture can call it as well.
    QTest::mouseClick(
        test::SettingsTabFixture::rowControl(tab.ruleList(), tab.ruleList().ids().first(), "Run Now"),
        Qt::LeftButton);
    // The count is missing from the toast because the first run has already taken the matching
    // mail out of Reception.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return store.undoToastMessage() == "Rule saved for @supplier.example"; }));
    EXPECT_EQ(store.bannerError(), std::nullopt);
}

class RoutingRulesTabOnTeam : public RoutingRulesTabTest {
protected:
    // Signs in and then makes the second desk active, because rules take the active desk and it is
    // this desk's rules that can go to the server.
    void signIn(TeamRole role)
    {
        // Set before the session exists, so that whatever the store sends finds an answer.
        team.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));
        store().setTeamSession(TeamSession { team.url(), QStringLiteral("team-token"),
            TeamUser { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
                QStringLiteral("ann@example.com"), role },
            TeamOrg { QStringLiteral("o1"), QStringLiteral("Lee & Co") } });
        switchDesk(otherDesk);
    }
    // Both steps are waited for, so when this returns a test can read the server's requests
    // without a wait of its own.
    void addAndDelete()
    {
        type("news@shop.example");
        QTest::mouseClick(&tab.addButton(), Qt::LeftButton);
        waitForToast("Rule saved for news@shop.example");
        QTest::mouseClick(
            rowControl(tab.ruleList(), tab.ruleList().ids().first(), "Delete Rule"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab.ruleList().ids().isEmpty(); }));
    }

    LocalHttpServer team;
};

TEST_F(RoutingRulesTabOnTeam, AnAdministratorsRuleOnASharedDeskReachesTheTeamServer)
{
    signIn(TeamRole::admin);
    addAndDelete();
    // One request for the added rule and one for the deleted one; a third would mean something was
    // sent twice.
    const QList<test::RecordedHttpRequest> requests = team.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "PUT");
    // The id is random, so only its shape can be checked here.
    EXPECT_TRUE(QRegularExpression("^/v1/rules/rule_[0-9a-f]{8}$").match(requests[0].target).hasMatch());
    EXPECT_EQ(requests[0].jsonObject().value("senderPattern").toString(), "news@shop.example");
    EXPECT_EQ(requests[1].method, "DELETE");
    // The same path shows that the deletion names the very rule that was put.
    EXPECT_EQ(requests[1].target, requests[0].target);
}

// The same steps as for the administrator, and the rule is saved and deleted just as well, but the
// server hears of neither.
TEST_F(RoutingRulesTabOnTeam, AMembersRuleStaysOnThisComputer)
{
    signIn(TeamRole::member);
    addAndDelete();
    EXPECT_TRUE(team.requests().isEmpty());
}

}  // namespace
}  // namespace kaplo
