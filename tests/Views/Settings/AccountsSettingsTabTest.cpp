// The settings window's Accounts tab over a real store on a temporary cache: its rows, the team role's
// gating, routing by keyboard, removal with its confirmation, the client identifiers and the empty
// state; and, against the throw-away Dovecot, a removal that ends the account and empties its cache.

#include "Views/Settings/AccountsSettingsTab.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsTestSupport.h"
#include "support/CacheFixtures.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"
#include "support/gui/Screenshots.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Visibility = CorrespondenceVisibility;

const QString otherDesk = QStringLiteral("desk_other");

IMAPAccount account(const QString& displayName, const QString& email, MailAuthMethod method,
    Visibility visibility, quint16 port = 993)
{
    IMAPAccount made = fixtures::account(QUuid::createUuid());
    made.displayName = displayName;
    made.emailAddress = email;
    made.authMethod = method;
    made.defaultIncomingVisibility = visibility;
    made.port = port;
    made.smtpHost = QStringLiteral("smtp.example.com");
    made.smtpPort = 1587;
    return made;
}

TeamSession sessionAs(TeamRole role)
{
    return TeamSession { QStringLiteral("https://team.example.com"), QStringLiteral("token"),
        TeamUser { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
            QStringLiteral("ann@example.com"), role },
        TeamOrg { QStringLiteral("o1"), QStringLiteral("Acme") } };
}

QPushButton* buttonTitled(const QWidget& parent, const QString& title)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == uiText(title))
            return button;
    return nullptr;
}

QComboBox* picker(const QWidget& row, const QString& name)
{
    for (QComboBox* combo : row.findChildren<QComboBox*>())
        if (combo->accessibleName() == name)
            return combo;
    return nullptr;
}

QStringList labelTexts(const QWidget& parent)
{
    QStringList texts;
    for (const QLabel* label : parent.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

class AccountsSettingsTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.database().saveDesk(
            Desk { otherDesk, QStringLiteral("Other & Co"), "", "", false, 1 }, false);
        store.setDesks(harness.database().loadDesks());
    }

    void save(const QList<IMAPAccount>& accounts)
    {
        for (const IMAPAccount& each : accounts)
            harness.database().saveAccount(each);
        store.setAccounts(harness.database().loadAccounts());
    }

    AccountsSettingsTab& open() { return settings.open<AccountsSettingsTab>(QStringLiteral("Accounts")); }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    test::SettingsUnderTest settings { store };
};

TEST_F(AccountsSettingsTabTest, RowsShowTitleBadgesAndServers)
{
    save({ account(QStringLiteral("  "), QStringLiteral("ann@example.com"), MailAuthMethod::password,
               Visibility::privateOnly, 1143),
        account(QStringLiteral("Gmail"), QStringLiteral("g@example.com"), MailAuthMethod::googleOAuth2,
            Visibility::sharedOnDesk),
        account(QStringLiteral("Office"), QStringLiteral("o@example.com"), MailAuthMethod::microsoftOAuth2,
            Visibility::privateOnly) });
    const AccountsSettingsTab& tab = open();
    ASSERT_EQ(tab.rows().size(), 3);

    struct Expected {
        QString title;
        QStringList badges;
        QString caption;
    };
    const Expected expected[] = {
        { QStringLiteral("ann@example.com"), { QStringLiteral("IMAP") },
            QStringLiteral("ann@example.com · IMAP imap.example.com:1143 · SMTP smtp.example.com:1587") },
        { QStringLiteral("Gmail"), { QStringLiteral("Google OAuth2"), QStringLiteral("Shared") },
            QStringLiteral("g@example.com · IMAP imap.example.com:993 · SMTP smtp.example.com:1587") },
        { QStringLiteral("Office"), { QStringLiteral("Microsoft 365 OAuth2") },
            QStringLiteral("o@example.com · IMAP imap.example.com:993 · SMTP smtp.example.com:1587") },
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const AccountSettingsRow& row = *tab.rows().at(index);
        QStringList badges;
        for (const CapsuleBadge* badge : row.findChildren<CapsuleBadge*>())
            badges.append(badge->text());
        EXPECT_EQ(badges, expected[index].badges);
        EXPECT_TRUE(labelTexts(row).contains(expected[index].title))
            << labelTexts(row).join('|').toStdString();
        EXPECT_TRUE(labelTexts(row).contains(expected[index].caption));
        const QComboBox* desks = picker(row, QStringLiteral("Deliver to Desk"));
        ASSERT_EQ(desks->count(), 2);
        EXPECT_EQ(desks->itemText(1), QStringLiteral("Other & Co")) << "desk names are shown as typed";
        EXPECT_EQ(desks->currentData().toString(), QStringLiteral("default"));
        EXPECT_EQ(picker(row, QStringLiteral("Incoming Privacy"))->currentText(),
            index == 1 ? QStringLiteral("Shared on Desk") : QStringLiteral("Private"));
    }
    test::saveScreenshot(*settings.window, QStringLiteral("settings-accounts"));
}

// A desk that arrives after the tab was shown (the team's, say) is shown whole in the desk picker.
TEST_F(AccountsSettingsTabTest, ADeskAddedLaterFitsTheDeskPicker)
{
    save({ account(QStringLiteral("Support"), QStringLiteral("support@example.com"), MailAuthMethod::password,
        Visibility::sharedOnDesk) });
    const AccountsSettingsTab& tab = open();
    harness.database().saveDesk(
        Desk { "desk_support", "Support Desk", "person.2", "#7C3AED", true, 2 }, true);
    store.setDesks(harness.database().loadDesks());
    IMAPAccount moved = store.accounts().first();
    moved.deskID = QStringLiteral("desk_support");
    save({ moved });
    QComboBox* desks = picker(*tab.rows().first(), QStringLiteral("Deliver to Desk"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return desks->currentText() == QStringLiteral("Support Desk"); }, 5'000));
    // The row lays itself out again once the picker says it is wider.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desks->width() >= desks->sizeHint().width(); }, 5'000));
    QStyleOptionComboBox option;
    option.initFrom(desks);
    const QRect textArea
        = desks->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, desks);
    EXPECT_GE(textArea.width(), desks->fontMetrics().horizontalAdvance(QStringLiteral("Support Desk")));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-accounts-team-desk"));
}

// Fifty accounts in the fixed-size window: the list scrolls inside it, every row fits the list's
// width with its pickers and buttons, and the bottom bar stays in view.
TEST_F(AccountsSettingsTabTest, FiftyAccountsScrollInsideTheWindow)
{
    const MailAuthMethod methods[]
        = { MailAuthMethod::password, MailAuthMethod::googleOAuth2, MailAuthMethod::microsoftOAuth2 };
    QList<IMAPAccount> accounts;
    for (int index = 0; index < 50; ++index)
        accounts.append(account(QStringLiteral("Customer Support Mailbox %1").arg(index),
            QStringLiteral("customer.support.team%1@subsidiary-company.example").arg(index),
            methods[index % 3], index % 2 ? Visibility::sharedOnDesk : Visibility::privateOnly,
            index % 5 ? 993 : 1143));
    save(accounts);
    const AccountsSettingsTab& tab = open();
    ASSERT_EQ(tab.rows().size(), 50);
    const auto* list = tab.findChild<QScrollArea*>(QStringLiteral("AccountList"));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "rows fit the list's width";
    for (const QWidget* control : tab.rows().first()->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->isWindow())
            continue;
        const QRect inList(control->mapTo(list->viewport(), QPoint()), control->size());
        EXPECT_TRUE(list->viewport()->rect().contains(inList))
            << control->metaObject()->className() << " at " << inList.x() << "," << inList.y();
    }
    const QPushButton* add = buttonTitled(tab, QStringLiteral("Add Account…"));
    ASSERT_NE(add, nullptr);
    const QRect addInWindow(add->mapTo(settings.window.get(), QPoint()), add->size());
    EXPECT_TRUE(settings.window->rect().contains(addInWindow));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-accounts-50"));
}

// A member may not touch an account shared on the desk, not even through its pickers (making it
// private first would let the member remove it); an administrator, or no team, may.
TEST_F(AccountsSettingsTabTest, AMembersSharedAccountIsFullyDisabled)
{
    save({ account(QStringLiteral("Shared"), QStringLiteral("s@example.com"), MailAuthMethod::password,
               Visibility::sharedOnDesk),
        account(QStringLiteral("Mine"), QStringLiteral("m@example.com"), MailAuthMethod::password,
            Visibility::privateOnly) });
    const AccountsSettingsTab& tab = open();
    const auto enabledControls = [&](int index) {
        const AccountSettingsRow& row = *tab.rows().at(index);
        return QList<bool> { buttonTitled(row, QStringLiteral("Edit…"))->isEnabled(),
            buttonTitled(row, QStringLiteral("Remove"))->isEnabled(),
            picker(row, QStringLiteral("Deliver to Desk"))->isEnabled(),
            picker(row, QStringLiteral("Incoming Privacy"))->isEnabled() };
    };
    const QList<bool> all { true, true, true, true };
    EXPECT_EQ(enabledControls(0), all);

    store.setTeamSession(sessionAs(TeamRole::member));
    EXPECT_EQ(enabledControls(0), QList<bool>({ false, false, false, false }));
    EXPECT_EQ(enabledControls(1), all);

    store.setTeamSession(sessionAs(TeamRole::admin));
    EXPECT_EQ(enabledControls(0), all);
}

// Both pickers are changed by keyboard before the first change is saved: both changes are kept.
TEST_F(AccountsSettingsTabTest, DeskThenPrivacyAtOnceKeepsBoth)
{
    const IMAPAccount routed = account(QStringLiteral("Work"), QStringLiteral("w@example.com"),
        MailAuthMethod::password, Visibility::privateOnly);
    save({ routed });
    const AccountsSettingsTab& tab = open();
    QComboBox* desks = picker(*tab.rows().first(), QStringLiteral("Deliver to Desk"));
    QComboBox* privacy = picker(*tab.rows().first(), QStringLiteral("Incoming Privacy"));
    desks->setFocus();
    QTest::keyClick(desks, Qt::Key_Down);
    QTest::keyClick(privacy, Qt::Key_Down);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const IMAPAccount stored = harness.database().loadAccounts().first();
            return stored.deskID == otherDesk && stored.defaultIncomingVisibility == Visibility::sharedOnDesk;
        },
        10'000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.accounts().first().defaultIncomingVisibility == Visibility::sharedOnDesk; },
        10'000));
    EXPECT_EQ(store.accounts().first().deskID, otherDesk);
    EXPECT_EQ(desks->currentData().toString(), otherDesk);
    EXPECT_TRUE(desks->hasFocus() || privacy->hasFocus()) << "a reload keeps the rows and their focus";
}

TEST_F(AccountsSettingsTabTest, RemoveAsksFirstAndCancelKeepsTheAccount)
{
    save({ account(QStringLiteral("Work"), QStringLiteral("w@example.com"), MailAuthMethod::password,
        Visibility::privateOnly) });
    const AccountsSettingsTab& tab = open();
    QTest::mouseClick(buttonTitled(*tab.rows().first(), QStringLiteral("Remove")), Qt::LeftButton);
    ASSERT_EQ(settings.confirmations->requests.size(), 1);
    const ConfirmationRequest& asked = settings.confirmations->requests.first();
    EXPECT_EQ(asked.title, QStringLiteral("Remove Mail Account?"));
    EXPECT_EQ(asked.message,
        QStringLiteral("This removes w@example.com and its local cache from Fennowick. Messages on your mail "
                       "server are not affected."));
    EXPECT_EQ(asked.confirmTitle, QStringLiteral("Remove Account"));
    EXPECT_TRUE(asked.isDestructive);
    QTest::qWait(50);
    EXPECT_EQ(store.accounts().size(), 1);
    EXPECT_EQ(harness.database().loadAccounts().size(), 1);
}

// The sheet is the main window's: the tab raises it, then sets the store's flag or target.
TEST_F(AccountsSettingsTabTest, AddAndEditOpenTheSheetThroughTheStore)
{
    AccountsSettingsTab& empty = open();
    ASSERT_NE(buttonTitled(empty, QStringLiteral("Add Account…")), nullptr);
    EXPECT_TRUE(labelTexts(empty).contains(QStringLiteral("No Accounts Configured")));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-accounts-empty"));
    empty.findChild<EmptyState*>()->actionButton()->click();
    EXPECT_TRUE(store.showAddAccountSheet());
    EXPECT_EQ(settings.mainWindowRaised, 1);

    const IMAPAccount edited = account(QStringLiteral("Work"), QStringLiteral("w@example.com"),
        MailAuthMethod::password, Visibility::privateOnly);
    save({ edited });
    buttonTitled(*empty.rows().first(), QStringLiteral("Edit…"))->click();
    EXPECT_EQ(store.editingAccount(), harness.database().loadAccounts().first());
    EXPECT_EQ(settings.mainWindowRaised, 2);
}

TEST_F(AccountsSettingsTabTest, ClientIDsAreStoredAsTyped)
{
    AccountsSettingsTab& tab = open();
    auto* section = tab.findChild<DisclosureSection*>();
    EXPECT_FALSE(section->isExpanded());
    section->toggle().setFocus();
    QTest::keyClick(&section->toggle(), Qt::Key_Space);
    ASSERT_TRUE(section->isExpanded());
    QLineEdit* google = nullptr;
    QLineEdit* microsoft = nullptr;
    for (QLineEdit* field : tab.findChildren<QLineEdit*>())
        (field->placeholderText() == QStringLiteral("Google Desktop OAuth Client ID") ? google : microsoft)
            = field;
    QTest::keyClicks(google, QStringLiteral(" g-id "));
    QTest::keyClicks(microsoft, QStringLiteral("m"));
    EXPECT_EQ(store.googleOAuthClientID(), QStringLiteral(" g-id "));
    EXPECT_EQ(harness.settings()->value(QStringLiteral("kaplo.oauth.googleClientID")).toString(),
        QStringLiteral(" g-id "));
    QTest::keyClick(microsoft, Qt::Key_Backspace);
    EXPECT_EQ(
        harness.settings()->value(QStringLiteral("kaplo.oauth.microsoftClientID")).toString(), QString());
}

TEST(AccountsSettingsTabOnDovecot, RemoveAccountStopsTheAccountAndEmptiesItsCache)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    test::Maildir(dovecot.mailRoot, user.name).deliver(test::testMessage(1));
    IMAPSyncService::Settings trustingTestCA;
    trustingTestCA.transportFactory = socketTransportFactory({ test::testCertificates().authority() });
    test::MailStoreHarness harness(MailStoreTimings {}, std::move(trustingTestCA));
    MailStore& store = harness.store();
    IMAPAccount stored = account(QStringLiteral("Work"), user.name + QStringLiteral("@example.com"),
        MailAuthMethod::password, Visibility::privateOnly, dovecot.imapPort);
    stored.host = dovecot.host;
    stored.security = IMAPSecurityMode::starttls;
    stored.username = user.name;
    harness.service().addOrUpdateAccount(stored, user.password);
    store.setAccounts(harness.database().loadAccounts());
    ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));
    const IMAPAccount connected = store.accounts().first();
    ASSERT_FALSE(harness.database().loadFolders(connected.id).isEmpty());

    test::SettingsUnderTest settings { store };
    const AccountsSettingsTab& tab = settings.open<AccountsSettingsTab>(QStringLiteral("Accounts"));
    settings.confirmations->answer = true;
    QPushButton* remove = buttonTitled(*tab.rows().first(), QStringLiteral("Remove"));
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.accounts().isEmpty(); }, 20'000));
    EXPECT_TRUE(harness.database().loadAccounts().isEmpty());
    EXPECT_TRUE(harness.database().loadFolders(connected.id).isEmpty());
    EXPECT_FALSE(harness.secrets().loadPassword(connected.id));
    EXPECT_FALSE(store.syncStates().contains(connected.id));
    EXPECT_TRUE(tab.rows().isEmpty());
    EXPECT_TRUE(labelTexts(tab).contains(QStringLiteral("No Accounts Configured")));
}

}  // namespace
}  // namespace kaplo
