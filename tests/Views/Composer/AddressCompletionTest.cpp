// Completing addresses in the composer's To, Cc and Bcc fields from the people in the cache, typed
// and taken with Enter and Tab as a user does, and the splitting of the field's text into addresses.

#include "Views/Composer/AddressCompleter.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

const QUuid accountA = QUuid::fromString(QStringLiteral("{A0000000-0000-4000-8000-00000000000A}"));

TEST(AddressSpanTest, TheAddressUnderTheCursorEndsAtASeparatorOutsideQuotesAndBrackets)
{
    const struct {
        const char* name;
        QString text;
        qsizetype cursor;
        AddressSpan expected;
    } rows[] = {
        { "the only address", QStringLiteral("zo"), 2, { 0, 2 } },
        { "the second of two", QStringLiteral("a@x.org, bo"), 11, { 9, 11 } },
        { "the first of two", QStringLiteral("a@x.org, bo"), 3, { 0, 7 } },
        { "after a semicolon", QStringLiteral("a@x.org;bo"), 10, { 8, 10 } },
        { "a comma inside quotes", QStringLiteral("\"Doe, Jo\" <j@x.org>, ca"), 23, { 21, 23 } },
        { "a comma inside brackets", QStringLiteral("Jo <j,x@x.org>, ca"), 18, { 16, 18 } },
        { "right after the separator", QStringLiteral("a@x.org, "), 9, { 9, 9 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(addressSpanAt(row.text, row.cursor), row.expected);
    }
}

TEST(AddressSpanTest, APastedListBecomesOneAddressEach)
{
    EXPECT_EQ(addressListFromPastedText(QStringLiteral("a@x.org\r\nBea <b@y.org>\n\n\tc@z.org; d@z.org\n")),
        QStringLiteral("a@x.org, Bea <b@y.org>, c@z.org, d@z.org"));
    EXPECT_EQ(addressListFromPastedText(QStringLiteral("\"Doe, Jo\" <j@x.org>\nk@x.org")),
        QStringLiteral("\"Doe, Jo\" <j@x.org>, k@x.org"));
}

class AddressCompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IMAPAccount account = fixtures::account(accountA);  // ann@example.com
        harness.database().saveAccount(account);
        store().setAccounts({ account });
        // Ann wrote to Zoë and to Zoltan long ago, and heard from Bob and from Zora.
        wrote(EmailAddress::make(QStringLiteral("Zoë Ångström"), QStringLiteral("zoe@fjord.example")),
            1'799'000'000);
        wrote(EmailAddress::make(QStringLiteral("Zoltan Kis"), QStringLiteral("zoltan@puszta.example")),
            1'500'000'000);
        received(EmailAddress::make(QStringLiteral("Bob Stone"), QStringLiteral("bob@example.com")),
            1'799'000'000);
        received(EmailAddress::make(QStringLiteral("Zora Lind"), QStringLiteral("zora@example.com")),
            1'799'000'000);
    }

    MailStore& store() { return harness.store(); }

    void wrote(const EmailAddress& to, qint64 date)
    {
        EmailMessage message = fixtures::message(accountA, QStringLiteral("INBOX"), ++uid,
            QStringLiteral("Hi"), QStringLiteral("ann@example.com"), date);
        message.to = { to };
        harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
    }
    void received(const EmailAddress& from, qint64 date)
    {
        EmailMessage message = fixtures::message(
            accountA, QStringLiteral("INBOX"), ++uid, QStringLiteral("Hi"), from.address, date);
        message.from = { from };
        harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
    }

    std::unique_ptr<ComposeView> open()
    {
        auto view
            = std::make_unique<ComposeView>(store(), MailStore::ComposerContext::newMessage(std::nullopt));
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(test::activateWindow(*view));
        return view;
    }
    static QLineEdit* field(ComposeView& view, const QString& name)
    {
        for (QLineEdit* edit : view.findChildren<QLineEdit*>())
            if (edit->accessibleName() == name)
                return edit;
        ADD_FAILURE() << "no field " << name.toStdString();
        return nullptr;
    }
    // Types the keys and waits for the offers they bring.
    static QList<EmailAddress> type(QLineEdit& edit, const QString& keys)
    {
        auto* completer = edit.findChild<AddressCompleter*>();
        QSignalSpy shown(completer, &AddressCompleter::offersShown);
        QTest::keyClicks(&edit, keys);
        EXPECT_TRUE(shown.wait(5000) || !shown.isEmpty());
        return completer->offers();
    }

    // A key as the keyboard gives it: to the offers' popup while it is open, else to the field.
    static void press(QLineEdit& edit, Qt::Key key)
    {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : &edit, key);
    }

    test::MailStoreHarness harness;
    quint32 uid = 0;
};

TEST_F(AddressCompletionTest, TypedAddressesAreTakenWithEnterAndWithTab)
{
    const auto view = open();
    QLineEdit* to = field(*view, QStringLiteral("To"));
    to->setFocus();

    const QList<EmailAddress> offers = type(*to, QStringLiteral("zo"));
    ASSERT_EQ(offers.size(), 3);
    EXPECT_EQ(offers.first().address, QStringLiteral("zoe@fjord.example")) << "written to lately";
    EXPECT_EQ(offers.last().address, QStringLiteral("zoltan@puszta.example")) << "written to long ago";
    test::saveScreenshot(*view, QStringLiteral("compose-address-offers"));
    press(*to, Qt::Key_Return);
    EXPECT_EQ(to->text(), QStringLiteral("Zoë Ångström <zoe@fjord.example>, "));
    EXPECT_EQ(view->model().toText().toStdString(), to->text().toStdString());

    ASSERT_FALSE(type(*to, QStringLiteral("STONE")).isEmpty());
    press(*to, Qt::Key_Tab);
    EXPECT_EQ(to->text().toStdString(), "Zoë Ångström <zoe@fjord.example>, Bob Stone <bob@example.com>, ");
    EXPECT_EQ(view->model().toText().toStdString(), to->text().toStdString());
    EXPECT_TRUE(view->model().canSend());
    EXPECT_EQ(QApplication::focusWidget(), to) << "the next address is typed on";

    // Cc, by a piece of the address; a text that finds nobody shows nothing and Return keeps it.
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Cc / Bcc"))
            QTest::mouseClick(button, Qt::LeftButton);
    QLineEdit* cc = field(*view, QStringLiteral("Cc"));
    cc->setFocus();
    EXPECT_TRUE(type(*cc, QStringLiteral("nobody")).isEmpty());
    press(*cc, Qt::Key_Return);
    EXPECT_EQ(cc->text(), QStringLiteral("nobody"));
    cc->selectAll();
    QTest::keyClick(cc, Qt::Key_Backspace);
    const QList<EmailAddress> lind = type(*cc, QStringLiteral("lind"));
    ASSERT_EQ(lind.size(), 1);
    press(*cc, Qt::Key_Enter);
    EXPECT_EQ(view->model().ccText(), QStringLiteral("Zora Lind <zora@example.com>, "));
    test::saveScreenshot(*view, QStringLiteral("compose-addresses-taken"));
}

// Escape given to the window, as the keyboard gives it, closes the open offers and nothing else; the
// next Escape cancels the composer as always.
TEST_F(AddressCompletionTest, EscapeClosesTheOffersBeforeTheComposer)
{
    const auto view = open();
    QLineEdit* to = field(*view, QStringLiteral("To"));
    to->setFocus();
    ASSERT_FALSE(type(*to, QStringLiteral("zo")).isEmpty());
    QSignalSpy rejected(view.get(), &QDialog::rejected);
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(to->text(), QStringLiteral("zo"));
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(AddressCompletionTest, APastedListIsSplitIntoAddresses)
{
    const auto view = open();
    QLineEdit* to = field(*view, QStringLiteral("To"));
    to->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("a@x.org\nBea <b@y.org>\n"));
    QTest::keySequence(to, QKeySequence::Paste);
    EXPECT_EQ(to->text(), QStringLiteral("a@x.org, Bea <b@y.org>"));
    EXPECT_EQ(view->model().toText().toStdString(), to->text().toStdString());
}

}  // namespace
}  // namespace kaplo
