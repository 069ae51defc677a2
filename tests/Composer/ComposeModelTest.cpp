// The composer's model without a window: the prefill of each context, the quote and forward blocks,
// the signature choice, and the draft that is saved while typing, over a store on a temporary cache.

#include "Views/Composer/ComposeModel.h"

#include "IMAP/IMAPSyncService.h"
#include "MIME/MIMEEngine.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Look/SmartDateFormatter.h"
#include "support/CacheFixtures.h"
#include "support/DesktopFakes.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace kaplo {
namespace {

using Context = MailStore::ComposerContext;
using test::MailStoreHarness;

const QUuid accountA = QUuid::fromString(QStringLiteral("{A0000000-0000-4000-8000-00000000000A}"));
const QUuid accountB = QUuid::fromString(QStringLiteral("{B0000000-0000-4000-8000-00000000000B}"));

// Quote headers in a fixed language and zone, so that they can be compared byte for byte.
const SmartDateFormatter& fixedDates()
{
    static const SmartDateFormatter dates(
        QLocale(QLocale::English, QLocale::UnitedKingdom), QTimeZone::utc(), [] { return fixtures::at(0); });
    return dates;
}

IMAPAccount account(const QUuid& id, const QString& address, const QString& name = QStringLiteral("Work"))
{
    IMAPAccount result = fixtures::account(id);
    result.emailAddress = address;
    result.displayName = name;
    return result;
}

EmailMessage original(const QString& subject = QStringLiteral("Lunch"))
{
    EmailMessage message = fixtures::message(
        accountA, QStringLiteral("INBOX"), 7, subject, QStringLiteral("bob@example.com"), 1'700'000'000);
    message.from = { EmailAddress::make(QStringLiteral("Bob Stone"), QStringLiteral("bob@example.com")) };
    message.textBody = QStringLiteral("Noon?\nAt the usual place.");
    return message;
}

EmailSignature signature(const QString& id, std::optional<QUuid> accountID, qint64 updated)
{
    EmailSignature result;
    result.id = id;
    result.title = id;
    result.deskID = QStringLiteral("default");
    result.accountID = accountID;
    result.updatedAt = fixtures::at(updated);
    return result;
}

class ComposeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().setAccounts({ account(accountA, QStringLiteral("ann@example.com")),
            account(accountB, QStringLiteral("ann@work.example"), QStringLiteral("Ann at Work")) });
    }

    MailStore& store() { return harness.store(); }

    std::unique_ptr<ComposeModel> open(const Context& context)
    {
        auto model
            = std::make_unique<ComposeModel>(store(), context, ComposeModel::Timings {}, &fixedDates());
        model->populateInitialFields();
        return model;
    }

    std::optional<ComposeDraft> stored(const QString& id)
    {
        for (const ComposeDraft& draft : harness.database().loadComposeDrafts())
            if (draft.id == id)
                return draft;
        return std::nullopt;
    }

    MailStoreHarness harness;
};

TEST_F(ComposeModelTest, EachContextPrefillsItsFieldsAndDraftSlot)
{
    EmailMessage onDesk = original(QStringLiteral("RE: Lunch"));
    onDesk.workflow.environment = CorrespondenceEnvironment::desk;
    ComposeDraft resumed;
    resumed.id = QStringLiteral("new::default");
    resumed.accountID = accountB;
    struct Row {
        const char* name;
        Context context;
        QString id;
        std::optional<QUuid> account;
        QString to;
        QString subject;
        bool waitingOn;
    };
    const Row rows[] = {
        { "new, no account", Context::newMessage(std::nullopt), "new::", accountA, "", "", false },
        { "new for B", Context::newMessage(accountB), "new::", accountB, "", "", false },
        { "reply", Context::reply(original()), "reply::" + original().id(), accountA,
            "Bob Stone <bob@example.com>", "Re: Lunch", false },
        { "reply in capitals on a desk", Context::reply(onDesk), "reply::" + onDesk.id(), accountA,
            "Bob Stone <bob@example.com>", "RE: Lunch", true },
        { "reply with blanks before its prefix", Context::reply(original(QStringLiteral(" Re: x"))),
            "reply::" + original().id(), accountA, "Bob Stone <bob@example.com>", "Re:  Re: x", false },
        { "forward of a reply", Context::forward(original(QStringLiteral("Re: Lunch"))),
            "forward::" + original().id(), accountA, "", "Fwd: Re: Lunch", false },
        { "forward in capitals, from the desk", Context::forward(original(QStringLiteral("FWD: Lunch"))),
            "forward::" + original().id(), accountA, "", "FWD: Lunch", false },
        { "a resumed draft missing from the list", Context::resumeDraft(resumed), "new::default", accountB,
            "", "", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto model = open(row.context);
        // A new message's draft is its own, under a fresh identifier.
        if (row.context.kind() == Context::Kind::newMessage)
            EXPECT_TRUE(row.context.id().startsWith(row.id));
        else
            EXPECT_EQ(row.context.id(), row.id);
        EXPECT_EQ(model->selectedAccountID(), row.account);
        EXPECT_EQ(model->toText(), row.to);
        EXPECT_EQ(model->subject(), row.subject);
        EXPECT_EQ(model->markWaitingOnAfterSend(), row.waitingOn);
        EXPECT_FALSE(model->showCcBcc());
    }
}

TEST_F(ComposeModelTest, QuoteAndForwardBlocksAreExact)
{
    ComposeModel model(store(), Context::newMessage(std::nullopt), {}, &fixedDates());
    EmailMessage message = original();
    const QString header = QStringLiteral("On 14 Nov 2023 22:13, Bob Stone <bob@example.com> wrote:\n");
    EXPECT_EQ(model.quotedOriginal(message), header + "> Noon?\n> At the usual place.");
    EXPECT_EQ(model.forwardedOriginal(message),
        "---------- Forwarded message ----------\nFrom: Bob Stone <bob@example.com>\nDate: 14 Nov 2023 "
        "22:13\nSubject: Lunch\n\nNoon?\nAt the usual place.");

    message.textBody = QString();
    EXPECT_EQ(model.quotedOriginal(message), header + "> ") << "an empty text body quotes as one line";
    message.textBody.reset();
    message.htmlBody = QStringLiteral("Only <b>HTML</b>");
    EXPECT_EQ(model.quotedOriginal(message), header + "> " + MIMEEngine::stripHTMLToText(*message.htmlBody));
    message.htmlBody.reset();
    EXPECT_EQ(model.quotedOriginal(message), header + "> Lunch snippet");

    message.from = {};
    EXPECT_TRUE(model.quotedOriginal(message).startsWith("On 14 Nov 2023 22:13, Unknown Sender wrote:\n"));

    // A name from received mail keeps no control character in the texts made from it.
    message.from
        = { EmailAddress::make(QStringLiteral("Eve\r\nBcc: x@y\x07"), QStringLiteral("eve@example.com")) };
    EXPECT_TRUE(
        model.quotedOriginal(message).startsWith("On 14 Nov 2023 22:13, EveBcc: x@y <eve@example.com> "));
    EXPECT_EQ(ComposeModel::recipientText(message.from), "EveBcc: x@y <eve@example.com>");

    // A reply starts with two empty lines, then the quote.
    const auto reply = open(Context::reply(original()));
    EXPECT_EQ(reply->bodyText(), "\n\n" + model.quotedOriginal(original()));
}

// Answers the composer's texts in German, as a German desktop's catalogue does.
class GermanComposerTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        static const QHash<QByteArray, QString> german {
            { "On %1, %2 wrote:", QStringLiteral("Am %1 schrieb %2:") },
            { "---------- Forwarded message ----------",
                QStringLiteral("---------- Weitergeleitete Nachricht ----------") },
            { "From: %1", QStringLiteral("Von: %1") },
            { "Date: %1", QStringLiteral("Datum: %1") },
            { "Subject: %1", QStringLiteral("Betreff: %1") },
        };
        return QByteArrayView(context) == "kaplo::ComposeModel" ? german.value(source) : QString();
    }
    [[nodiscard]] bool isEmpty() const override { return false; }
};

// The lines the composer writes into the mail come in the user's language; the subject's "Re:" and
// "Fwd:", which other programs read to thread the answer, stay as they are.
TEST_F(ComposeModelTest, QuoteAndForwardLinesAreInTheUsersLanguageButNotTheSubjectPrefix)
{
    GermanComposerTexts german;
    QCoreApplication::installTranslator(&german);
    ComposeModel model(store(), Context::newMessage(std::nullopt), {}, &fixedDates());
    const QString quoted = model.quotedOriginal(original());
    const QString forwarded = model.forwardedOriginal(original());
    const auto reply = open(Context::reply(original()));
    const auto forward = open(Context::forward(original()));
    QCoreApplication::removeTranslator(&german);

    EXPECT_EQ(
        quoted, "Am 14 Nov 2023 22:13 schrieb Bob Stone <bob@example.com>:\n> Noon?\n> At the usual place.");
    EXPECT_EQ(forwarded,
        "---------- Weitergeleitete Nachricht ----------\nVon: Bob Stone <bob@example.com>\nDatum: 14 Nov "
        "2023 22:13\nBetreff: Lunch\n\nNoon?\nAt the usual place.");
    EXPECT_EQ(reply->subject(), "Re: Lunch");
    EXPECT_EQ(forward->subject(), "Fwd: Lunch");
}

// A forward takes the original's files as chips, and the image its HTML shows apart, named by its
// Content-ID again; the HTML goes out only while the forwarded block stands as it was prefilled. The
// draft keeps files and image.
TEST_F(ComposeModelTest, AForwardKeepsItsFilesAndTheImageItsHTMLShows)
{
    const QByteArray chart("\x89PNG chart", 10);
    const auto part = [](const QString& name, const QString& type, const QByteArray& data,
                          std::optional<QString> contentID) {
        return EmailAttachment { name + QStringLiteral("-id"), name, type, data.size(), contentID,
            contentID.has_value(), data };
    };
    EmailMessage message = original();
    message.htmlBody = QStringLiteral("<html><head><style>p{}</style></head><body><p>Noon <b>sharp</b></p>"
                                      "<img src=\"data:image/png;base64,")
        + QString::fromLatin1(chart.toBase64()) + QStringLiteral("\"></body></html>");
    message.attachments = { part(QStringLiteral("chart.png"), QStringLiteral("image/png"), chart, "c1@x"),
        part(QStringLiteral("photo.png"), QStringLiteral("image/png"), "photo", "c2@x"),
        part(QStringLiteral("report.pdf"), QStringLiteral("application/pdf"), "%PDF", std::nullopt) };

    const auto model = open(Context::forward(message));
    QStringList chips;
    for (const OutgoingAttachment& attachment : model->attachments())
        chips.append(attachment.filename + (attachment.contentID ? QStringLiteral(" inline") : QString()));
    EXPECT_EQ(chips, (QStringList { "photo.png", "report.pdf" }))
        << "an image the HTML does not show is a file";
    ASSERT_EQ(model->inlineImages().size(), 1);
    EXPECT_EQ(model->inlineImages().first(),
        (OutgoingAttachment { "chart.png-id", "chart.png", "image/png", chart, QStringLiteral("c1@x") }));

    const QString forwardedHTML = QStringLiteral(
        "<div>---------- Forwarded message ----------<br>\nFrom: Bob Stone &lt;bob@example.com&gt;<br>\n"
        "Date: 14 Nov 2023 22:13<br>\nSubject: Lunch<br>\n<br>\n</div>\n"
        "<p>Noon <b>sharp</b></p><img src=\"cid:c1@x\">");
    EXPECT_EQ(model->forwardHTML(), QStringLiteral("<br>\n<br>\n") + forwardedHTML);
    model->setBodyText(QStringLiteral("See <this>\n\n") + model->forwardedOriginal(message));
    EXPECT_EQ(model->forwardHTML(), QStringLiteral("See &lt;this&gt;<br>\n<br>\n") + forwardedHTML);
    model->setBodyText(QString(model->bodyText()).replace(QStringLiteral("Noon?"), QStringLiteral("Later?")));
    EXPECT_EQ(model->forwardHTML(), std::nullopt) << "an edited forward goes as typed";

    model->flushPendingSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(model->context().id()).has_value(); }, 5000));
    EXPECT_EQ(stored(model->context().id())->attachments, model->attachments() + model->inlineImages());
    const auto reopened = open(Context::resumeDraft(*stored(model->context().id())));
    EXPECT_EQ(reopened->attachments(), model->attachments());
    EXPECT_EQ(reopened->inlineImages(), model->inlineImages());
}

TEST_F(ComposeModelTest, ReplyAllCopiesTheOtherRecipientsWithoutTheOwnAddress)
{
    const EmailAddress own = EmailAddress::make(QStringLiteral("Me"), QStringLiteral("ANN@example.com"));
    const EmailAddress cara = EmailAddress::make(QStringLiteral("Cara"), QStringLiteral("cara@example.com"));
    const EmailAddress dan = EmailAddress::make(std::nullopt, QStringLiteral("dan@example.com"));
    struct Row {
        const char* name;
        QList<EmailAddress> to;
        QList<EmailAddress> cc;
        QString expected;
    };
    const Row rows[] = {
        { "own address in other letters dropped", { own, cara }, { dan },
            "Cara <cara@example.com>, dan@example.com" },
        { "duplicates stay", { cara }, { cara }, "Cara <cara@example.com>, Cara <cara@example.com>" },
        { "only the own address", { own }, {}, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmailMessage message = original();
        message.to = row.to;
        message.cc = row.cc;
        const auto model = open(Context::replyAll(message));
        EXPECT_EQ(model->ccText(), row.expected);
        EXPECT_EQ(model->showCcBcc(), !row.expected.isEmpty());
        EXPECT_EQ(model->toText(), "Bob Stone <bob@example.com>");
    }
}

TEST_F(ComposeModelTest, TheSignatureFollowsTheAccountUntilChosenByHand)
{
    store().setSignatures({ signature("desk-wide", std::nullopt, 10), signature("for-b", accountB, 20) });

    const auto model = open(Context::newMessage(accountA));
    EXPECT_EQ(model->selectedSignatureID(), "desk-wide");
    model->setSelectedAccountID(accountB);
    EXPECT_EQ(model->selectedSignatureID(), "for-b");
    EXPECT_EQ(model->selectedSignature()->title, "for-b");

    model->chooseSignature(std::nullopt);
    model->setSelectedAccountID(accountA);
    EXPECT_EQ(model->selectedSignatureID(), std::nullopt) << "a hand-made choice stays";
    EXPECT_TRUE(model->didManuallyChooseSignature());

    // An account no longer listed falls back to the first for sending.
    model->setSelectedAccountID(QUuid::createUuid());
    EXPECT_EQ(model->selectedAccount()->id, accountA);
}

TEST_F(ComposeModelTest, ASavedDraftReplacesThePrefill)
{
    store().setSignatures({ signature("desk-wide", std::nullopt, 10), signature("chosen", std::nullopt, 5) });
    ComposeDraft draft;
    draft.id = QStringLiteral("reply::") + original().id();
    draft.accountID = accountB;
    draft.toText = QStringLiteral("cara@example.com");
    draft.bccText = QStringLiteral("dan@example.com");
    draft.subject = QStringLiteral("My own subject");
    draft.bodyText = QStringLiteral("Half a reply");
    draft.signatureID = QStringLiteral("chosen");
    ASSERT_TRUE(test::runToEnd(store().saveComposeDraft(draft)));

    const auto model = open(Context::reply(original()));

    EXPECT_EQ(model->selectedAccountID(), accountB);
    EXPECT_EQ(model->toText(), draft.toText);
    EXPECT_EQ(model->bccText(), draft.bccText);
    EXPECT_TRUE(model->showCcBcc());
    EXPECT_EQ(model->subject(), draft.subject);
    EXPECT_EQ(model->bodyText(), draft.bodyText);
    EXPECT_EQ(model->selectedSignatureID(), "chosen");
    EXPECT_TRUE(model->didManuallyChooseSignature());
    EXPECT_TRUE(model->didRestoreDraft());

    // A draft without a signature leaves the resolved one.
    draft.signatureID.reset();
    ASSERT_TRUE(test::runToEnd(store().saveComposeDraft(draft)));
    EXPECT_EQ(open(Context::reply(original()))->selectedSignatureID(), "desk-wide");
}

// Five keys 50 ms apart save once, 400 ms after the last, holding all five; only then does the
// notice say "Draft saved". A machine too busy to keep the keys within the pause shows nothing
// about it, and the test is skipped there.
TEST_F(ComposeModelTest, ABurstOfEditsSavesOnce)
{
    const auto model = open(Context::newMessage(std::nullopt));
    QSignalSpy saves(&store(), &MailStore::composeDraftsChanged);
    QElapsedTimer sinceLastKey;
    qint64 longestGap = 0;
    for (const char* text : { "H", "He", "Hel", "Hell", "Hello" }) {
        if (sinceLastKey.isValid())
            longestGap = std::max(longestGap, sinceLastKey.elapsed());
        sinceLastKey.start();
        model->setBodyText(text);
        QTest::qWait(50);
    }
    if (longestGap >= 350 || sinceLastKey.elapsed() >= 350)
        GTEST_SKIP() << "the machine was too busy to type within the pause";
    EXPECT_FALSE(model->hasAutosavedOnce());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasAutosavedOnce(); }, 5000));
    QTest::qWait(500);
    EXPECT_EQ(saves.count(), 1);
    ASSERT_TRUE(stored(model->context().id()));
    EXPECT_EQ(stored(model->context().id())->bodyText, "Hello");
}

TEST_F(ComposeModelTest, BlankFormsSaveNothingAndAReplySavesItsQuoteUnasked)
{
    {
        const auto model = open(Context::newMessage(std::nullopt));
        model->setShowCcBcc(true);
        model->setCcText(QStringLiteral("cara@example.com"));
        model->setSubject(QStringLiteral("  \n"));
        QTest::qWait(600);
    }
    EXPECT_TRUE(harness.database().loadComposeDrafts().isEmpty());

    const auto reply = open(Context::reply(original()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->hasAutosavedOnce(); }, 5000));
    EXPECT_EQ(stored("reply::" + original().id())->bodyText, reply->bodyText());

    // Blanking the form later keeps what was stored.
    reply->setSubject(QString());
    reply->setBodyText(QString());
    reply->setToText(QString());
    QTest::qWait(600);
    EXPECT_TRUE(stored("reply::" + original().id()));
}

TEST_F(ComposeModelTest, DiscardDeletesTheDraftAndCloses)
{
    const auto model = open(Context::reply(original()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasAutosavedOnce(); }, 5000));
    QSignalSpy dismissed(model.get(), &ComposeModel::dismissRequested);

    model->discardDraft();

    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(model->hasAutosavedOnce());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().composeDrafts().isEmpty(); }, 5000));
    EXPECT_TRUE(harness.database().loadComposeDrafts().isEmpty());
    EXPECT_EQ(open(Context::reply(original()))->subject(), "Re: Lunch") << "the next one starts fresh";
}

// Closing the window or quitting within the autosave's wait still stores the last edit.
TEST_F(ComposeModelTest, ClosingWithAnEditPendingStoresIt)
{
    auto model = open(Context::newMessage(std::nullopt));
    const QString closed = model->context().id();
    model->setSubject(QStringLiteral("Last words"));
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().composeDrafts().isEmpty(); }, 5000));
    EXPECT_EQ(stored(closed)->subject, "Last words");

    model = open(Context::newMessage(std::nullopt));
    const QString quitting = model->context().id();
    model->setSubject(QStringLiteral("At quit"));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stored(quitting) && stored(quitting)->subject == "At quit"; }, 5000));
    EXPECT_EQ(stored(closed)->subject, "Last words") << "each new message keeps its own draft";
}

// A save held up by a slow cache, then a delete: the cache ends without the draft, and the window
// saves nothing after its delete.
TEST_F(ComposeModelTest, ASaveHeldUpBeforeADeleteLeavesNoDraft)
{
    const auto model = open(Context::newMessage(std::nullopt));
    std::atomic<bool> release = false;
    QFuture<void> slowDisk = MailStoreTestPeer::runOnDatabaseThread(store(), [&] {
        while (!release)
            QThread::msleep(5);
    });
    model->setBodyText(QStringLiteral("Written"));
    QTest::qWait(550);  // the autosave's write waits behind the slow disk
    model->discardDraft();
    model->setBodyText(QStringLiteral("Typed after Discard"));
    QTest::qWait(550);
    release = true;
    slowDisk.waitForFinished();
    QTest::qWait(300);

    EXPECT_TRUE(harness.database().loadComposeDrafts().isEmpty());
    EXPECT_TRUE(store().composeDrafts().isEmpty());
    EXPECT_FALSE(model->hasAutosavedOnce());
}

TEST_F(ComposeModelTest, DraftSavedShowsOnlyForAStoredDraft)
{
    SqlProbe(harness.cachePath())
        .exec("CREATE TRIGGER full_disk BEFORE INSERT ON compose_drafts BEGIN SELECT RAISE(ABORT, 'disk "
              "full'); END;");
    const auto model = open(Context::newMessage(std::nullopt));
    model->setBodyText(QStringLiteral("Kept in the window"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().bannerError().has_value(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(model->hasAutosavedOnce());
    EXPECT_EQ(model->bodyText(), "Kept in the window");
}

TEST_F(ComposeModelTest, CanSendNeedsAnAccountAndAnAddressInTo)
{
    const auto model = open(Context::newMessage(std::nullopt));
    EXPECT_FALSE(model->canSend());
    model->setShowCcBcc(true);
    model->setCcText(QStringLiteral("cara@example.com"));
    EXPECT_FALSE(model->canSend()) << "Cc alone is not enough";
    model->setToText(QStringLiteral(" , "));
    EXPECT_FALSE(model->canSend());
    model->setToText(QStringLiteral("bea@example.com"));
    EXPECT_TRUE(model->canSend());
    store().setAccounts({});
    EXPECT_FALSE(model->canSend());
}

// A composer in a process of its own that is killed without warning keeps what was typed half a second
// before: the next composer for the same reply opens with it.
TEST_F(ComposeModelTest, AKilledComposerLosesNoTyping)
{
    const QString cachePath = harness.cachePath();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FENNOWICK_COMPOSE_CHILD_CACHE"), cachePath);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=ComposeModelChild.DISABLED_TypesAReply") });
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.readAllStandardOutput().contains("last key"); }, 30'000));
    QTest::qWait(500);
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    store().setComposeDrafts(harness.database().loadComposeDrafts());
    const auto model = open(Context::reply(original()));
    EXPECT_TRUE(model->didRestoreDraft());
    EXPECT_EQ(model->bodyText(), "Typed by hand\n\n" + model->quotedOriginal(original()));
}

// The child of AKilledComposerLosesNoTyping: types into a reply, key by key, and waits to be killed.
TEST(ComposeModelChild, DISABLED_TypesAReply)
{
    const QString cachePath = qEnvironmentVariable("FENNOWICK_COMPOSE_CHILD_CACHE");
    ASSERT_FALSE(cachePath.isEmpty());
    auto database = std::make_shared<MailDatabase>(cachePath);
    IMAPSyncService service(database, std::make_shared<InMemorySecretStore>());
    QTemporaryDir settingsFolder;
    test::RecordingDesktop desktop;
    MailStoreEnvironment environment;
    environment.settings = std::make_unique<QSettings>(
        settingsFolder.filePath(QStringLiteral("child.conf")), QSettings::IniFormat);
    environment.desktop = desktop.manager.get();
    MailStore store(service, std::move(environment));
    store.setAccounts({ account(accountA, QStringLiteral("ann@example.com")) });
    ComposeModel model(store, Context::reply(original()), {}, &fixedDates());
    model.populateInitialFields();
    const QString typed = QStringLiteral("Typed by hand");
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        model.setBodyText(typed.left(length) + model.bodyText().mid(length - 1));
        QTest::qWait(30);
    }
    std::printf("last key\n");
    std::fflush(stdout);
    QTest::qWait(60'000);
}

}  // namespace
}  // namespace kaplo
