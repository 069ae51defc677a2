// The composer's context, invite links of the "fennowick" scheme and the print and PDF counters.

#include "State/MailStore.h"

#include "State/Preferences.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

const QUuid accountA = QUuid::fromString(QStringLiteral("{A0000000-0000-4000-8000-00000000000A}"));
const QUuid accountB = QUuid::fromString(QStringLiteral("{B0000000-0000-4000-8000-00000000000B}"));

TEST(ComposerAndLinksTest, ANewMessageIsSentFromTheActiveDesksFirstAccount)
{
    struct Row {
        const char* name;
        QList<IMAPAccount> accounts;
        QString activeDesk;
        std::optional<QUuid> expected;
    };
    const QList<Row> rows = {
        { "the active desk's account", { fixtures::account(accountA), fixtures::account(accountB, "desk_2") },
            "desk_2", accountB },
        { "none on the active desk: the first", { fixtures::account(accountA), fixtures::account(accountB) },
            "desk_2", accountA },
        { "no accounts", {}, "default", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStoreHarness harness;
        MailStore& store = harness.store();
        store.setAccounts(row.accounts);
        store.setActiveDeskID(row.activeDesk);

        store.openNewMessage();

        ASSERT_TRUE(store.composerContext().has_value());
        EXPECT_EQ(store.composerContext()->kind(), MailStore::ComposerContext::Kind::newMessage);
        EXPECT_EQ(store.composerContext()->accountID(), row.expected);
    }
}

// A mail link opens a new message of its own, filled in from the link, from the account a new message
// would use; a hostile link changes nothing but the banner.
TEST(ComposerAndLinksTest, AMailLinkOpensTheComposerFilledInFromTheLink)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    store.setAccounts({ fixtures::account(accountA), fixtures::account(accountB, "desk_2") });
    store.setActiveDeskID(QStringLiteral("desk_2"));
    QSignalSpy announced(&store, &MailStore::composerContextChanged);

    store.handleIncomingURL(QUrl(QStringLiteral("mailto:a@example.com,b@example.com?cc=c@example.com&bcc=d@"
                                                "example.com&subject=caf%C3%A9&body=Hi%0D%0Athere")));

    ASSERT_TRUE(store.composerContext().has_value());
    const MailStore::ComposerContext& context = *store.composerContext();
    EXPECT_EQ(context.kind(), MailStore::ComposerContext::Kind::mailtoLink);
    EXPECT_EQ(context.accountID(), accountB);
    EXPECT_TRUE(context.id().startsWith(QStringLiteral("mailto::")));
    EXPECT_EQ(context.draft(), nullptr);
    const ComposeDraft& fields = *context.linkFields();
    EXPECT_EQ(fields.toText, QStringLiteral("a@example.com, b@example.com"));
    EXPECT_EQ(fields.ccText, QStringLiteral("c@example.com"));
    EXPECT_EQ(fields.bccText, QStringLiteral("d@example.com"));
    EXPECT_EQ(fields.subject, QStringLiteral("café"));
    EXPECT_EQ(fields.bodyText, QStringLiteral("Hi\nthere"));
    EXPECT_EQ(announced.size(), 1);

    // Two links are two drafts.
    const QString firstID = context.id();
    store.handleIncomingURL(QUrl(QStringLiteral("mailto:a@example.com")));
    EXPECT_NE(store.composerContext()->id(), firstID);

    store.handleIncomingURL(
        QUrl(QStringLiteral("mailto:x@example.com?subject=Hi%0D%0ABcc:%20evil@example.com")));
    EXPECT_EQ(store.composerContext()->linkFields()->toText, QStringLiteral("a@example.com"));
    EXPECT_EQ(store.bannerError(),
        QStringLiteral("Mail link ignored: The mail link puts a line break in its \"subject\" field."));
}

TEST(ComposerAndLinksTest, ReplyReplyAllAndForwardCarryTheMessageAndAnnounceEveryTime)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    const EmailMessage message = fixtures::message(accountA, QStringLiteral("INBOX"), 7,
        QStringLiteral("Hello"), QStringLiteral("bob@example.com"), 1'700'000'000);
    QSignalSpy announced(&store, &MailStore::composerContextChanged);

    store.openReply(message, true);
    store.openReply(message, true);
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(store.composerContext()->kind(), MailStore::ComposerContext::Kind::replyAll);
    EXPECT_EQ(store.composerContext()->id(), QStringLiteral("replyAll::") + message.id());

    store.openReply(message, false);
    EXPECT_EQ(store.composerContext()->kind(), MailStore::ComposerContext::Kind::reply);
    store.openForward(message);
    EXPECT_EQ(store.composerContext()->kind(), MailStore::ComposerContext::Kind::forward);
    ASSERT_NE(store.composerContext()->message(), nullptr);
    EXPECT_EQ(*store.composerContext()->message(), message);
    EXPECT_EQ(announced.count(), 4);
}

TEST(ComposerAndLinksTest, PrintAndPDFRequestsCountUpAndAnnounceEachRequest)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    QSignalSpy prints(&store, &MailStore::printRequestIDChanged);
    QSignalSpy exports(&store, &MailStore::pdfExportRequestIDChanged);

    store.triggerPrint();
    store.triggerPrint();
    store.triggerPrint();
    store.triggerPDFExport();

    EXPECT_EQ(store.printRequestID(), 3);
    EXPECT_EQ(prints.count(), 3);
    EXPECT_EQ(store.pdfExportRequestID(), 1);
    EXPECT_EQ(exports.count(), 1);
}

// What an invite link leaves behind, starting from a store that holds the server of an earlier link
// and remembers "https://team.acme.example/" as the server the team forms used last.
TEST(ComposerAndLinksTest, InviteLinksSetTheCodeAndOnlyAServerTheTeamClientWouldSpeakTo)
{
    const QString earlier = QStringLiteral("https://earlier.example");
    struct Row {
        const char* name;
        const char* link;
        std::optional<QString> code;  // none: the link changes nothing
        std::optional<QString> server = QStringLiteral("https://earlier.example");
        std::optional<QString> awaitingConfirmation = std::nullopt;
        std::optional<QString> banner = std::nullopt;
    };
    const QList<Row> rows = {
        { "capital scheme, code and server trimmed, code upper-cased",
            "FENNOWICK://join?code=%20abc-123%0A&server=%20https://team.acme.example%20", "ABC-123",
            "https://team.acme.example" },
        { "host and path are not looked at", "fennowick:?code=x1", "X1" },
        { "another scheme", "https://join.example?code=abc", std::nullopt },
        { "no code item", "fennowick://join?server=https://team.fennowick.com", std::nullopt },
        { "a code item of another case", "fennowick://join?Code=abc", std::nullopt },
        { "a code of spaces", "fennowick://join?code=%20%20", std::nullopt },
        { "the first code item counts", "fennowick://join?code=one&code=two", "ONE" },
        { "the first code item is empty", "fennowick://join?code&code=two", std::nullopt },
        { "no server keeps the earlier one", "fennowick://join?code=abc", "ABC" },
        { "an empty server keeps the earlier one", "fennowick://join?code=abc&server=%20", "ABC" },
        { "the server used last, written differently",
            "fennowick://x?code=abc&server=https://TEAM.acme.example", "ABC", "https://TEAM.acme.example" },
        { "an unknown https server awaits confirmation", "fennowick://x?code=abc&server=https://evil.example",
            "ABC", earlier, "https://evil.example" },
        { "plain http to this machine awaits confirmation",
            "fennowick://x?code=abc&server=http://127.0.0.1:8088", "ABC", earlier, "http://127.0.0.1:8088" },
        { "plain http elsewhere is refused", "fennowick://x?code=abc&server=http://team.fennowick.com",
            std::nullopt, earlier, std::nullopt,
            "Invite link ignored: The Team Server address must start with https://." },
        { "another protocol is refused", "fennowick://x?code=abc&server=ftp://files.example", std::nullopt,
            earlier, std::nullopt, "Invite link ignored: The Team Server address must start with https://." },
        { "an address without a host is refused", "fennowick://x?code=abc&server=https://", std::nullopt,
            earlier, std::nullopt, "Invite link ignored: Invalid Team Server URL." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStoreHarness harness;
        int raised = 0;
        harness.restartWith([&raised](MailStoreEnvironment& environment) {
            environment.raiseWindow = [&raised] { ++raised; };
            environment.settings->setValue(
                preferenceKeys::teamLastServerURL, QStringLiteral("https://team.acme.example/"));
        });
        MailStore& store = harness.store();
        store.setPendingInviteServerURL(earlier);

        store.handleIncomingURL(QUrl(QString::fromUtf8(row.link)));

        EXPECT_EQ(store.pendingInviteCode(), row.code);
        EXPECT_EQ(store.pendingInviteServerURL(), row.server);
        EXPECT_EQ(store.inviteServerAwaitingConfirmation(), row.awaitingConfirmation);
        EXPECT_EQ(store.showWelcomeSheet(), row.code.has_value());
        EXPECT_EQ(raised, row.code ? 1 : 0);
        EXPECT_EQ(store.bannerError(), row.banner);
    }
}

// The team forms' server checks: the field starts on the remembered server, else empty; a password
// goes without asking only to the remembered, the signed-in or the trusted invite link's server.
TEST(ComposerAndLinksTest, TheTeamFormsKnowWhichServersAreFamiliar)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    EXPECT_EQ(store.lastTeamServerURL(), QString());
    EXPECT_FALSE(store.isFamiliarTeamServer(QStringLiteral("https://team.fennowick.com")));
    store.rememberTeamServer(QStringLiteral(" https://Team.Acme.example/ "));
    EXPECT_EQ(store.lastTeamServerURL(), QStringLiteral(" https://Team.Acme.example/ "));
    EXPECT_EQ(harness.settings()->value(preferenceKeys::teamLastServerURL).toString(),
        QStringLiteral(" https://Team.Acme.example/ "));
    store.setTeamSession(TeamSession { QStringLiteral("https://signed-in.example"), QStringLiteral("t"),
        TeamUser { "u", "o", "Ann", "ann@example.com", TeamRole::member }, TeamOrg { "o", "Acme" } });
    store.setPendingInviteServerURL(QStringLiteral("https://invited.example"));

    const struct {
        const char* name;
        QString server;
        bool familiar;
        QString host;
    } rows[] = {
        { "the invite link's, trusted", "https://Invited.example/", true, "invited.example" },
        { "the remembered one, written differently", "https://team.acme.example", true, "team.acme.example" },
        { "the signed-in one", "https://signed-in.example", true, "signed-in.example" },
        { "another server", "https://evil.example/team", false, "evil.example" },
        { "the remembered host on another port", "https://team.acme.example:8443", false,
            "team.acme.example" },
        { "not an address", "not a server", false, "not a server" },
        { "nothing", " ", false, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(store.isFamiliarTeamServer(row.server), row.familiar);
        EXPECT_EQ(MailStore::teamServerHost(row.server), row.host);
    }
}

TEST(ComposerAndLinksTest, AnUnfamiliarServerIsUsedOnlyOnceTheUserConfirmsIt)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    const QString earlier = QStringLiteral("https://team.acme.example");
    store.setPendingInviteServerURL(earlier);

    store.handleIncomingURL(QUrl(QStringLiteral("fennowick://join?code=abc&server=https://evil.example")));
    store.declineInviteServer();
    EXPECT_EQ(store.pendingInviteServerURL(), earlier);
    EXPECT_EQ(store.inviteServerAwaitingConfirmation(), std::nullopt);
    EXPECT_EQ(store.pendingInviteCode(), QStringLiteral("ABC"));

    store.handleIncomingURL(QUrl(QStringLiteral("fennowick://join?code=def&server=https://new.example")));
    store.confirmInviteServer();
    EXPECT_EQ(store.pendingInviteServerURL(), QStringLiteral("https://new.example"));
    EXPECT_EQ(store.inviteServerAwaitingConfirmation(), std::nullopt);

    // Trusted once is enough: the sign-in form does not ask again about that server.
    EXPECT_TRUE(store.isFamiliarTeamServer(QStringLiteral("https://new.example/")));

    // A familiar server from a later link replaces one still waiting for an answer.
    store.handleIncomingURL(QUrl(QStringLiteral("fennowick://join?code=ghi&server=https://other.example")));
    store.handleIncomingURL(QUrl(QStringLiteral("fennowick://join?code=ghi&server=https://new.example")));
    EXPECT_EQ(store.pendingInviteServerURL(), QStringLiteral("https://new.example"));
    EXPECT_EQ(store.inviteServerAwaitingConfirmation(), std::nullopt);
}

}  // namespace
}  // namespace kaplo
