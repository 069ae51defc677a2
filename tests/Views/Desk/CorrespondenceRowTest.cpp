// What a list row shows for a message, worked out from the message and the active desk's trays,
// workspaces and members, by destination; and how a row is drawn.

#include "Views/Desk/CorrespondenceRow.h"

#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/Theme.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using Environment = CorrespondenceEnvironment;
using Kind = RowBadge::Kind;

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));
// The clock of these tests. Relative texts are worked out from it: an hour earlier reads "14:00",
// a day later "Tomorrow".
const QDateTime now = QDateTime(QDate(2026, 4, 15), QTime(15, 0), Qt::UTC);

// Locale, time zone and clock are all fixed, so the expected date texts do not depend on the
// machine or the day of the run.
const SmartDateFormatter& dates()
{
    static const SmartDateFormatter formatter(
        QLocale(QStringLiteral("en_GB")), QTimeZone(QByteArrayLiteral("UTC")), [] { return now; });
    return formatter;
}

// An unread message from Ann, sent an hour before the fixed time. Each test changes just the
// fields it is about, so a field added here affects every expectation below.
EmailMessage baseMessage()
{
    EmailMessage message
        = fixtures::message(accountID, QStringLiteral("INBOX"), 7, QStringLiteral("Meeting notes"),
            QStringLiteral("ann@example.com"), now.addSecs(-3600).toSecsSinceEpoch());
    message.from = { EmailAddress::make(QStringLiteral("Ann Smith"), QStringLiteral("ann@example.com")) };
    message.workflow.deskID = QStringLiteral("default");
    return message;
}

// Turns badges into texts such as "tray:Holiday Tray (plain)", so one list comparison checks kind,
// text, look and order together and a failure can be read.
QStringList described(const QList<RowBadge>& badges)
{
    QStringList result;
    for (const RowBadge& badge : badges) {
        // Indexed by the numeric value of the badge's kind, so the names have to stay in the order
        // of the enumeration, with an entry for each value.
        static const char* const kinds[] = { "suggestion", "status", "tray", "assignee", "shared", "privacy",
            "workspace", "reminder", "reference" };
        result.append(QString::fromLatin1(kinds[static_cast<int>(badge.kind)]) + QLatin1Char(':') + badge.text
            + (badge.look == RowBadge::Look::plain ? QStringLiteral(" (plain)") : QString()));
    }
    return result;
}

class CorrespondenceRowContentTest : public ::testing::Test {
protected:
    // Messages hold only the ids of their tray and workspace. The badge names, such as "Invoice
    // Tray" for "invoice", come from the store, so the defaults have to be there first.
    void SetUp() override
    {
        store.setTrays(DeskTray::defaults());
        store.setWorkspaces(BusinessWorkspace::defaults());
    }

    // Replaces the store's desks and members. The mark and the number of members are set apart
    // because either one makes a desk count as shared: marked with one member, or unmarked with
    // two.
    void shareDesk(bool marked, int members)
    {
        Desk desk = Desk::defaultDesk();
        desk.isShared = marked;
        store.setDesks({ desk });
        QList<DeskMember> list;
        for (int i = 0; i < members; ++i)
            list.append(DeskMember { QStringLiteral("m%1").arg(i), desk.id,
                QStringLiteral("Member %1").arg(i), QStringLiteral("m%1@example.com").arg(i), i == 0 });
        store.setDeskMembers(list);
    }

    // Declared before the reference below, which is taken from it during construction.
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
};

// One row of the table: how the base message is changed, where it is viewed and on what kind of
// desk, followed by the sender, amount and badges expected. No amount means that none is shown,
// even if the message has one.
struct ContentCase {
    const char* name;
    // May be empty, which leaves the base message as it is.
    std::function<void(EmailMessage&)> change;
    SidebarDestination destination;
    bool deskShared = false;
    int members = 1;
    QString sender = QStringLiteral("Ann Smith");
    std::optional<QString> amount {};
    QStringList badges {};
};

TEST_F(CorrespondenceRowContentTest, SenderAmountAndBadgesByPlaceAndDestination)
{
    const SidebarDestination reception = SidebarDestination::reception();
    const SidebarDestination cabinet = SidebarDestination::filingCabinet();
    const SidebarDestination invoiceTray = SidebarDestination::tray(QStringLiteral("invoice"));
    const SidebarDestination needsAction
        = SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired);
    const SidebarDestination waiting = SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn);
    // Returns a step that puts a message in the given tray on the desk. The step keeps the bare
    // pointer to the tray's id, which is fine for the string literals used here.
    const auto onDesk = [](const char* tray, WorkflowStatus status = WorkflowStatus::actionRequired) {
        return [tray, status](EmailMessage& message) {
            message.workflow.environment = Environment::desk;
            message.workflow.trayID = QString::fromLatin1(tray);
            message.workflow.status = status;
        };
    };
    // Wraps another step: the message is placed first, then given an amount. The inner step is
    // held by value, so it lives as long as the wrapper.
    const auto withAmount = [](std::function<void(EmailMessage&)> place) {
        return [place](EmailMessage& message) {
            place(message);
            message.workflow.extractedAmount = QStringLiteral("€120.00");
        };
    };
    // The destination changes what is shown, and it need not agree with the message's own status
    // or tray. An amount in the invoice or order tray shows wherever it is tested; in "in_tray" it
    // shows under the action-required destination but not under the waiting one, although the
    // message is the same.
    const ContentCase cases[] = {
        { "reception suggests the invoice tray",
            [](EmailMessage& m) { m.subject = QStringLiteral("Invoice 2026-04"); }, reception, false, 1,
            "Ann Smith", std::nullopt, { "suggestion:→ Invoice Tray" } },
        { "reception without keywords suggests the in-tray", {}, reception, false, 1, "Ann Smith",
            std::nullopt, { "suggestion:→ In Tray" } },
        { "an empty name shows the address",
            [](EmailMessage& m) {
                // The sender exists but has no name, so the address stands in. With the sender
                // list cleared, as in the next case, the text is "Unknown Sender".
                m.from = { EmailAddress::make(QString(), QStringLiteral("bob@example.com")) };
            },
            reception, false, 1, "bob@example.com", std::nullopt, { "suggestion:→ In Tray" } },
        { "no sender at all", [](EmailMessage& m) { m.from.clear(); }, reception, false, 1, "Unknown Sender",
            std::nullopt, { "suggestion:→ In Tray" } },
        { "a tray view shows the status but no tray", onDesk("invoice", WorkflowStatus::waitingOn),
            invoiceTray, false, 1, "Ann Smith", std::nullopt, { "status:Waiting On" } },
        { "a status view shows the tray in colour", onDesk("ticket"), needsAction, false, 1, "Ann Smith",
            std::nullopt, { "status:Action required", "tray:Ticket Tray" } },
        { "the cabinet shows the tray plainly and no status",
            [](EmailMessage& m) {
                m.workflow.environment = Environment::cabinet;
                m.workflow.trayID = QStringLiteral("holiday");
            },
            cabinet, false, 1, "Ann Smith", std::nullopt, { "tray:Holiday Tray (plain)" } },
        { "an amount in the invoice tray shows everywhere", withAmount(onDesk("invoice")), waiting, false, 1,
            "Ann Smith", QStringLiteral("€120.00"), { "status:Action required", "tray:Invoice Tray" } },
        { "an amount in the order tray shows everywhere", withAmount(onDesk("order")), invoiceTray, false, 1,
            "Ann Smith", QStringLiteral("€120.00"), { "status:Action required" } },
        { "an amount in a general tray shows only across the desk's actions", withAmount(onDesk("in_tray")),
            waiting, false, 1, "Ann Smith", std::nullopt, { "status:Action required", "tray:In Tray" } },
        { "an amount in a general tray, across the desk's actions", withAmount(onDesk("in_tray")),
            needsAction, false, 1, "Ann Smith", QStringLiteral("€120.00"),
            { "status:Action required", "tray:In Tray" } },
        { "a private item on a desk marked shared", onDesk("in_tray"), invoiceTray, true, 1, "Ann Smith",
            std::nullopt, { "status:Action required", "privacy:Private (plain)" } },
        { "a private item on a desk of two members", onDesk("in_tray"), invoiceTray, false, 2, "Ann Smith",
            std::nullopt, { "status:Action required", "privacy:Private (plain)" } },
        { "a shared item",
            [&](EmailMessage& m) {
                // The step made by onDesk is run at once and its result changed further.
                // Visibility was left alone in the two cases before, which is why those read
                // "Private".
                onDesk("in_tray")(m);
                m.workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
            },
            invoiceTray, true, 2, "Ann Smith", std::nullopt, { "status:Action required", "shared:Shared" } },
        { "an assignee wins over sharing",
            [&](EmailMessage& m) {
                onDesk("in_tray")(m);
                m.workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
                // Visibility is still shared, yet the assignee's badge takes the place of the
                // "Shared" one instead of joining it.
                m.workflow.assigneeName = QStringLiteral("Cleo");
            },
            invoiceTray, true, 2, "Ann Smith", std::nullopt, { "status:Action required", "assignee:Cleo" } },
        { "an empty assignee name counts as none",
            [&](EmailMessage& m) {
                onDesk("in_tray")(m);
                // An empty name falls through to the sharing rules: nothing marks the item as
                // shared and the desk is marked, so the privacy badge shows.
                m.workflow.assigneeName = QString();
            },
            invoiceTray, true, 1, "Ann Smith", std::nullopt,
            { "status:Action required", "privacy:Private (plain)" } },
        { "workspace, reminder of a deferred item and reference",
            [&](EmailMessage& m) {
                onDesk("in_tray", WorkflowStatus::deferred)(m);
                m.workflow.workspaceID = QStringLiteral("work");
                // The reminder shows only because the status is deferred; one day after the fixed
                // clock is written as "Tomorrow".
                m.workflow.reminderDate = now.addDays(1);
                m.workflow.extractedReference = QStringLiteral("REF-77");
            },
            invoiceTray, false, 1, "Ann Smith", std::nullopt,
            { "status:Deferred", "workspace:Work", "reminder:Tomorrow (plain)",
                "reference:REF-77 (plain)" } },
        { "a reminder on an item not deferred is not shown; an unknown workspace neither",
            [&](EmailMessage& m) {
                onDesk("in_tray", WorkflowStatus::waitingOn)(m);
                m.workflow.reminderDate = now.addDays(1);
                // The store has no workspace with this id, so the badge is left out instead of
                // showing the raw id.
                m.workflow.workspaceID = QStringLiteral("gone");
            },
            invoiceTray, false, 1, "Ann Smith", std::nullopt, { "status:Waiting On" } },
    };
    for (const ContentCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one store, so desk and members are set again each time; otherwise a
        // shared desk would carry over into the next row.
        shareDesk(row.deskShared, row.members);
        EmailMessage message = baseMessage();
        // Calling an empty std::function throws, so rows without a change skip the step.
        if (row.change)
            row.change(message);
        const CorrespondenceRowContent content
            = correspondenceRowContent(message, store, row.destination, false, dates());
        EXPECT_EQ(content.sender, row.sender);
        EXPECT_EQ(content.amount, row.amount);
        EXPECT_EQ(described(content.badges), row.badges);
    }
}

// One message is changed step by step and its content worked out anew after each change, so later
// checks build on the fields set earlier.
TEST_F(CorrespondenceRowContentTest, NoteLineDotDateAndCompactRows)
{
    EmailMessage message = baseMessage();
    message.snippet = QStringLiteral("Agenda attached");
    CorrespondenceRowContent content
        = correspondenceRowContent(message, store, SidebarDestination::reception(), false, dates());
    EXPECT_TRUE(content.isUnread);
    EXPECT_EQ(content.date, QStringLiteral("14:00"));
    // The flag tells the two sources apart: false for the snippet, true for a status note, which
    // wins when both are present.
    EXPECT_EQ(content.note, (RowNote { QStringLiteral("Agenda attached"), false }));
    EXPECT_EQ(content.accessibleText(), QStringLiteral("Ann Smith, Meeting notes, 14:00, unread"));

    message.workflow.statusNote = QStringLiteral("Call back on Friday");
    content = correspondenceRowContent(message, store, SidebarDestination::reception(), false, dates());
    EXPECT_EQ(content.note, (RowNote { QStringLiteral("Call back on Friday"), true }));

    // A present but empty note hides the line even with a snippet.
    message.workflow.statusNote = QString();
    content = correspondenceRowContent(message, store, SidebarDestination::reception(), false, dates());
    EXPECT_EQ(content.note, std::nullopt);

    // A note with text is put back so that its absence in the next check comes from the compact
    // row and not from an empty note.
    message.workflow.statusNote = QStringLiteral("Call back on Friday");
    message.isRead = true;
    content = correspondenceRowContent(message, store, SidebarDestination::reception(), true, dates());
    EXPECT_EQ(content.note, std::nullopt);
    EXPECT_FALSE(content.isUnread);
    EXPECT_EQ(content.accessibleText(), QStringLiteral("Ann Smith, Meeting notes, 14:00"));
    // Compact rows drop the note but keep their badges.
    EXPECT_EQ(described(content.badges), QStringList { QStringLiteral("suggestion:→ In Tray") });

    // A screen reader hears what the row shows of the message's state; the suggestion is a button.
    message.isFlagged = true;
    message.hasAttachments = true;
    content = correspondenceRowContent(message, store, SidebarDestination::reception(), false, dates());
    // The message was marked read above, so "unread" is gone, and the suggestion badge is not
    // spoken.
    EXPECT_EQ(content.accessibleText(),
        QStringLiteral("Ann Smith, Meeting notes, 14:00, starred, with attachments"));
    // Once on the desk, the message has status and tray badges instead of a suggestion, and these
    // are spoken after the star and the attachments, in the order shown.
    message.workflow.environment = Environment::desk;
    message.workflow.trayID = QStringLiteral("ticket");
    content = correspondenceRowContent(
        message, store, SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired), false, dates());
    EXPECT_EQ(content.accessibleText(),
        QStringLiteral(
            "Ann Smith, Meeting notes, 14:00, starred, with attachments, Action required, Ticket Tray"));
}

// Rows are as tall as what they show: compact rows leave out the note and pad less; a long note takes
// two lines at most.
TEST_F(CorrespondenceRowContentTest, RowHeightsFollowTheirLines)
{
    CorrespondenceRowDelegate delegate;
    EmailMessage message = baseMessage();
    message.snippet = QStringLiteral("Short");
    // The message is captured by reference, so each call measures its current snippet. The width
    // stays at 360, which leaves the text and compactness as the only causes of a different
    // height.
    const auto height = [&](bool compact) {
        return delegate.rowHeight(
            correspondenceRowContent(message, store, SidebarDestination::reception(), compact, dates()), 360);
    };
    const int regular = height(false);
    const int compact = height(true);
    EXPECT_LT(compact, regular);
    // Becomes 400 times "word ", 2000 characters, far more than two lines can hold at this width.
    message.snippet = QString(400, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word "));
    const int twoLines = height(false);
    const int noteLine = QFontMetrics(Theme::font(TextStyle::body)).lineSpacing();
    EXPECT_GT(twoLines, regular);
    // The row already had one line of note, so the cap of two lines keeps the growth small;
    // without it, 400 words would go far past this bound.
    EXPECT_LE(twoLines - regular, 2 * noteLine);
    // A compact row has no note, so the long snippet must not change its height.
    EXPECT_EQ(height(true), compact);
    message.snippet.clear();
    // With no snippet the note's line goes away altogether and leaves no blank space, so the row
    // is lower than with "Short".
    EXPECT_LT(height(false), regular);
}

}  // namespace
}  // namespace kaplo
