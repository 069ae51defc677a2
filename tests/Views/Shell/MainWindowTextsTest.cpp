// The main window walked through its main states at its default and its minimum size, as a user
// meets them with a mailbox of real size: every label and button shows its whole text (none cut off,
// none broken onto a second line it does not need), and every action of the reader's bars is in
// reach.

#include "Views/Shell/MainMailWindow.h"

#include "Storage/MailDatabase.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Shell/CelebrationAndUndoBanners.h"
#include "Views/Shell/MainWindowSheets.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));

// Why a widget's text is not whole, or nothing when it is. A label that may cut its text by design
// (a line-limited one) is not asked.
QString textFault(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (qobject_cast<const LineLimitedLabel*>(label) || label->text().isEmpty()
            || label->textFormat() == Qt::RichText)
            return {};
        const QString text = label->text();
        if (!label->wordWrap()) {
            if (label->width() < label->sizeHint().width())
                return QStringLiteral("cut off: \"%1\" is %2 px wide of %3")
                    .arg(text)
                    .arg(label->width())
                    .arg(label->sizeHint().width());
            return {};
        }
        // A wrapping label whose text fits on one line in its width keeps it on one line.
        const QFontMetrics metrics = label->fontMetrics();
        const bool fitsOneLine
            = !text.contains(u'\n') && metrics.boundingRect(text).width() <= label->contentsRect().width();
        if (fitsOneLine && label->heightForWidth(label->width()) > metrics.lineSpacing() * 3 / 2)
            return QStringLiteral("wrapped needlessly: \"%1\"").arg(text);
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // Some buttons draw their own face: what counts is room for the text and the icon beside it.
        const QString text = QString(button->text()).remove(u'&');
        if (text.isEmpty())
            return {};
        const int needed = button->fontMetrics().horizontalAdvance(text)
            + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (button->width() < needed)
            return QStringLiteral("cut off: button \"%1\" is %2 px wide for %3")
                .arg(text)
                .arg(button->width())
                .arg(needed);
    }
    return {};
}

class MainWindowTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.database().saveAccount(fixtures::account(accountID));
        QList<EmailMessage> reception;
        for (quint32 uid = 1; uid <= 124; ++uid)
            reception.append(mail(uid, QStringLiteral("Quarterly invoice reminder %1").arg(uid)));
        harness.database().upsertMessages(reception, CorrespondenceEnvironment::reception);
        QList<EmailMessage> desk;
        for (quint32 uid = 200; uid <= 206; ++uid) {
            EmailMessage message = mail(uid, QStringLiteral("Contract draft v%1").arg(uid));
            message.workflow.deskID = QStringLiteral("default");
            message.workflow.environment = CorrespondenceEnvironment::desk;
            message.workflow.trayID = QStringLiteral("invoice");
            desk.append(message);
        }
        harness.database().upsertMessages(desk, CorrespondenceEnvironment::reception);

        QSignalSpy startedUp(&window, &MainMailWindow::bootstrapFinished);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(startedUp.wait(60000));
        store.setShowWelcomeSheet(false);
        store.setAccounts(harness.database().loadAccounts());
        settle();
    }

    static EmailMessage mail(quint32 uid, const QString& subject)
    {
        EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid, subject,
            QStringLiteral("billing%1@example.com").arg(uid), 1'776'000'000 + uid * 60);
        message.from
            = { EmailAddress::make(QStringLiteral("Billing Office"), message.from.constFirst().address) };
        message.bodyLoaded = true;
        message.textBody = QStringLiteral("Please find the invoice attached.");
        return message;
    }

    void settle()
    {
        QApplication::processEvents();
        QTest::qWait(350);
        QApplication::processEvents();
    }

    void go(const SidebarDestination& destination)
    {
        store.navigate(destination);
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        settle();
    }

    // Every shown widget of `top` whose text is not whole.
    static QStringList textFaults(const QWidget& top)
    {
        QStringList faults;
        for (const QWidget* widget : top.findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const QString fault = textFault(*widget);
            if (!fault.isEmpty())
                faults.append(widget->objectName() + QStringLiteral(" ") + fault);
        }
        return faults;
    }

    // The buttons of the reader's bar that are hidden or lie outside the window.
    QStringList actionsOutOfReach() const
    {
        QStringList missing;
        for (const QWidget* bar : window.findChildren<QWidget*>()) {
            const QString name = bar->objectName();
            if (!bar->isVisible()
                || (name != QStringLiteral("receptionRoutingBar")
                    && name != QStringLiteral("deskPropertiesBar")))
                continue;
            for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
                const QRect inBar(button->mapTo(bar, QPoint(0, 0)), button->size());
                // Shown, whole, and not cut off by the bar or the window around it.
                if (!button->isVisible() || !window.rect().contains(inWindow)
                    || bar->visibleRegion().intersected(inBar) != QRegion(inBar))
                    missing.append(button->text().isEmpty() ? button->objectName() : button->text());
            }
        }
        return missing;
    }

    void check(const QString& state)
    {
        SCOPED_TRACE(state.toStdString());
        settle();
        const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        test::saveScreenshot(window, QStringLiteral("texts-%1-%2").arg(state, size));
        EXPECT_EQ(textFaults(window), QStringList()) << size.toStdString();
        EXPECT_EQ(actionsOutOfReach(), QStringList()) << size.toStdString();
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
};

TEST_F(MainWindowTextsTest, TheMainStatesShowWholeTextsAtTheDefaultAndTheMinimumSize)
{
    const QSize defaultSize = window.size();
    for (const QSize size : { defaultSize, window.minimumSizeHint() }) {
        window.resize(size);
        settle();
        go(SidebarDestination::myDeskOverview());
        check(QStringLiteral("overview"));

        go(SidebarDestination::reception());
        check(QStringLiteral("reception"));
        store.selectMessage(store.messages().value(0).id());
        check(QStringLiteral("reception-reader"));

        QSet<QString> all;
        for (const EmailMessage& message : store.messages())
            all.insert(message.id());
        store.setSelectedMessageIDs(all);
        check(QStringLiteral("bulk-bar"));
        store.setSelectedMessageIDs({});

        go(SidebarDestination::tray(QStringLiteral("invoice")));
        check(QStringLiteral("tray"));
        store.selectMessage(store.messages().value(0).id());
        check(QStringLiteral("desk-reader"));

        for (const char* notice : { "Message sent", "Moved 124 items to Invoice Tray" }) {
            store.showUndoToast(QString::fromLatin1(notice), true);
            check(QStringLiteral("toast"));
        }
        store.dismissUndoToast();

        store.setShowEndDaySheet(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() != nullptr; }, 5000));
        QDialog* endDay = window.sheets().currentSheet();
        settle();
        test::saveScreenshot(*endDay, QStringLiteral("texts-end-day"));
        EXPECT_EQ(textFaults(*endDay), QStringList()) << "End Day";
        endDay->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    }
}

}  // namespace
}  // namespace kaplo
