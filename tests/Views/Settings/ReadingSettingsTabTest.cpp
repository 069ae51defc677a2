// The settings window's Reading & Alerts tab over a real store: every control bound both ways to its
// store property, the sound rows and their previews, the outbox row against the throw-away SMTP server,
// the diagnostics export and the version row.

#include "Views/Settings/ReadingSettingsTab.h"

#include "State/UpdateChecker.h"
#include "Storage/MailDatabase.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsTestSupport.h"
#include "support/StoreOnMailServers.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

template <typename Widget> Widget* named(const QWidget& parent, const QString& text)
{
    for (Widget* widget : parent.findChildren<Widget*>()) {
        if constexpr (std::is_same_v<Widget, QComboBox> || std::is_same_v<Widget, QToolButton>) {
            if (widget->accessibleName() == text)
                return widget;
        } else if (widget->text() == uiText(text)) {
            return widget;
        }
    }
    return nullptr;
}

QStringList visibleLabelTexts(const QWidget& parent)
{
    QStringList texts;
    for (const QLabel* label : parent.findChildren<QLabel*>())
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

class ReadingSettingsTabTest : public ::testing::Test {
protected:
    ReadingSettingsTab& open()
    {
        return settings.open<ReadingSettingsTab>(QStringLiteral("Reading & Alerts"));
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    test::SettingsUnderTest settings { store };
};

TEST_F(ReadingSettingsTabTest, EveryToggleRoundTripsThroughTheStore)
{
    struct Toggle {
        QString text;
        bool (MailStore::*read)() const;
        void (MailStore::*write)(bool);
    };
    const Toggle toggles[] = {
        { QStringLiteral("Show desktop notifications for new mail"), &MailStore::enableNotifications,
            &MailStore::setEnableNotifications },
        { QStringLiteral("Play subtle sounds on triage & when all is done"), &MailStore::enableActionSounds,
            &MailStore::setEnableActionSounds },
        { QStringLiteral("Play animations when all is done & mail is sent"),
            &MailStore::enableCelebrationAnimations, &MailStore::setEnableCelebrationAnimations },
        { QStringLiteral("Block remote images by default"), &MailStore::blockRemoteImagesByDefault,
            &MailStore::setBlockRemoteImagesByDefault },
        { QStringLiteral("Compact message list rows"), &MailStore::compactRows, &MailStore::setCompactRows },
        { QStringLiteral("Show plain text in a fixed-width font"), &MailStore::plainTextInFixedWidth,
            &MailStore::setPlainTextInFixedWidth },
        { QStringLiteral("Also archive on mail server when filing to Cabinet"),
            &MailStore::archiveOnServerWhenFiling, &MailStore::setArchiveOnServerWhenFiling },
        { QStringLiteral("Save sent messages to IMAP Sent folder"), &MailStore::saveSentToIMAP,
            &MailStore::setSaveSentToIMAP },
    };
    const ReadingSettingsTab& tab = open();
    test::saveScreenshot(*settings.window, QStringLiteral("settings-reading"));
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.text.toStdString());
        QCheckBox* box = named<QCheckBox>(tab, toggle.text);
        ASSERT_NE(box, nullptr);
        const bool before = (store.*toggle.read)();
        EXPECT_EQ(box->isChecked(), before);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ((store.*toggle.read)(), !before);
        // A change from elsewhere shows here.
        (store.*toggle.write)(before);
        EXPECT_EQ(box->isChecked(), before);
    }
}

TEST_F(ReadingSettingsTabTest, TheLauncherBadgePickerOffersFourModesAndStoresTheChoice)
{
    const ReadingSettingsTab& tab = open();
    QComboBox* badge = named<QComboBox>(tab, QStringLiteral("App Launcher Badge"));
    ASSERT_NE(badge, nullptr);
    QStringList items;
    for (int index = 0; index < badge->count(); ++index)
        items.append(badge->itemText(index));
    EXPECT_EQ(items,
        QStringList({ QStringLiteral("Off"), QStringLiteral("Reception Count"),
            QStringLiteral("Action Required Count"), QStringLiteral("Reception + Action Required") }));
    store.setDockBadgeMode(DockBadgeMode::off);
    EXPECT_EQ(badge->currentIndex(), 0);
    badge->setFocus();
    QTest::keyClick(badge, Qt::Key_Down);
    EXPECT_EQ(store.dockBadgeMode(), DockBadgeMode::receptionOnly);
}

TEST_F(ReadingSettingsTabTest, SoundRowsPreviewTheirSoundAndHideWithActionSoundsOff)
{
    store.setEnableActionSounds(true);
    store.setNewMailSoundName(QStringLiteral("None"));
    store.setActionSoundName(QStringLiteral("Sosumi"));
    const ReadingSettingsTab& tab = open();
    QComboBox* newMail = named<QComboBox>(tab, QStringLiteral("New Mail Sound"));
    QToolButton* newMailPreview = named<QToolButton>(tab, QStringLiteral("Preview new mail sound"));
    ASSERT_EQ(newMail->count(), 10);
    EXPECT_EQ(newMail->itemText(9), QStringLiteral("Bottle"));
    EXPECT_FALSE(newMailPreview->isEnabled()) << "None has nothing to preview";

    newMail->setFocus();
    QTest::keyClick(newMail, Qt::Key_Down);
    EXPECT_EQ(store.newMailSoundName(), QStringLiteral("Glass"));
    ASSERT_TRUE(newMailPreview->isEnabled());
    newMailPreview->setFocus();
    QTest::keyClick(newMailPreview, Qt::Key_Space);
    EXPECT_EQ(harness.desktop().sounds.last(), QStringLiteral("message-new-email"));

    // A name none of the choices has selects nothing, and can still be previewed.
    EXPECT_EQ(named<QComboBox>(tab, QStringLiteral("Tray & Action Sound"))->currentIndex(), -1);
    EXPECT_TRUE(named<QToolButton>(tab, QStringLiteral("Preview action sound"))->isEnabled());
    EXPECT_TRUE(named<QToolButton>(tab, QStringLiteral("Preview celebration sound"))->isVisible());

    EXPECT_TRUE(visibleLabelTexts(tab).contains(uiText(QStringLiteral("Tray & Action Sound"))));
    named<QCheckBox>(tab, QStringLiteral("Play subtle sounds on triage & when all is done"))->click();
    EXPECT_FALSE(named<QComboBox>(tab, QStringLiteral("Tray & Action Sound"))->isVisible());
    EXPECT_FALSE(named<QComboBox>(tab, QStringLiteral("All Done Sound"))->isVisible());
    EXPECT_FALSE(visibleLabelTexts(tab).contains(uiText(QStringLiteral("Tray & Action Sound"))));
    EXPECT_EQ(store.actionSoundName(), QStringLiteral("Sosumi")) << "hidden rows keep their sounds";
}

TEST_F(ReadingSettingsTabTest, DiagnosticsExportWritesTheReportOrSaysWhyNot)
{
    ReadingSettingsTab& tab = open();
    QTemporaryDir folder;
    QPushButton* exportButton = named<QPushButton>(tab, QStringLiteral("Export Diagnostics…"));

    // Cancelled: nothing written, nothing said.
    exportButton->click();
    EXPECT_EQ(
        settings.fileDialogs->suggestedNames, QStringList({ QStringLiteral("Fennowick-Diagnostics.txt") }));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString target = folder.filePath(QStringLiteral("chosen.txt"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer report that is replaced whole");
    old.close();
    settings.fileDialogs->answer = target;
    exportButton->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), store.exportDiagnosticsReport());
    EXPECT_EQ(settings.fileDialogs->suggestedNames.last(), QStringLiteral("Fennowick-Diagnostics.txt"));

    // A folder that cannot be written (the tests may run as root, whom permissions do not stop): the
    // file and the reason show under the button.
    settings.fileDialogs->answer = QStringLiteral("/proc/report.txt");
    exportButton->click();
    const QStringList shown = visibleLabelTexts(tab);
    const auto error = std::find_if(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Could not save “report.txt” in /proc: "));
    });
    EXPECT_NE(error, shown.end()) << shown.join('|').toStdString();
    test::saveScreenshot(*settings.window, QStringLiteral("settings-reading-export-failed"));
}

TEST_F(ReadingSettingsTabTest, TheVersionRowShowsTheCheckersVersionAndStatus)
{
    const ReadingSettingsTab& tab = open();
    const UpdateChecker& checker = UpdateChecker::shared();
    const QStringList shown = visibleLabelTexts(tab);
    EXPECT_TRUE(shown.contains(QStringLiteral("Fennowick v%1 (Build %2)")
                                   .arg(checker.currentVersion())
                                   .arg(checker.currentBuild())));
    const QLabel* status = tab.findChild<QLabel*>(QStringLiteral("UpdateStatus"));
    EXPECT_EQ(status->text(),
        checker.statusMessage().value_or(QStringLiteral("Checks your hosted release feed for updates.")));
}

// Against the throw-away SMTP server: one queued message, "Retry Now" pressed twice, one delivery. A
// message that cannot be read back is listed apart, never sent, and goes with its Delete.
using ReadingSettingsTabOnServers = test::StoreOnMailServers;

TEST_F(ReadingSettingsTabOnServers, RetryNowSendsTheOutboxOnceAndShowsAllCaughtUp)
{
    store().setSaveSentToIMAP(false);

    const QString subject
        = QStringLiteral("Queued ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    OutboxItem item;
    item.id = QStringLiteral("out_retry");
    item.accountID = account.id;
    item.draft.from = EmailAddress::make(std::nullopt, account.emailAddress);
    item.draft.to = { EmailAddress::make(std::nullopt, QStringLiteral("bea@example.com")) };
    item.draft.subject = subject;
    item.draft.textBody = QStringLiteral("queued earlier");
    item.retryCount = 1;
    item.createdAt = QDateTime::currentDateTimeUtc();
    harness->database().saveOutboxItem(item);
    OutboxItem damaged = item;
    damaged.id = QStringLiteral("out_damaged");
    damaged.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::LocalTime).toUTC();
    harness->database().saveOutboxItem(damaged);
    {
        SqlProbe sql(harness->cachePath());
        sql.run(QStringLiteral("UPDATE outbox_queue SET draft_json = '{\"subject\": 7' WHERE id = ?;"),
            { damaged.id });
    }
    store().setOutboxItems(harness->database().loadOutboxItems());

    test::SettingsUnderTest settings { store() };
    const ReadingSettingsTab& tab = settings.open<ReadingSettingsTab>(QStringLiteral("Reading & Alerts"));
    EXPECT_TRUE(visibleLabelTexts(tab).contains(QStringLiteral("1 pending")));
    const QString unreadable
        = QStringLiteral("A message queued on %1 could not be read back and will not be sent.")
              .arg(QLocale().toString(damaged.createdAt.toLocalTime(), QLocale::ShortFormat));
    EXPECT_TRUE(visibleLabelTexts(tab).contains(unreadable));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-reading-outbox-unreadable"));
    QPushButton* retry = named<QPushButton>(tab, QStringLiteral("Retry Now"));
    ASSERT_TRUE(retry->isVisible());
    // Pressed twice in a row: the second press finds the first flush running.
    retry->click();
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return visibleLabelTexts(tab).contains(QStringLiteral("All caught up")); }, 30'000))
        << store().bannerError().value_or(QString()).toStdString() << " / "
        << harness->database().loadOutboxItems().value(0).lastError.value_or(QString()).toStdString();
    EXPECT_FALSE(retry->isVisible());
    QTest::qWait(300);
    EXPECT_EQ(test::deliveredCount(*smtp, subject), 1);
    EXPECT_TRUE(visibleLabelTexts(tab).contains(unreadable)) << "never sent, still listed";
    const QList<OutboxItem> left = harness->database().loadOutboxItems();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().unreadable) << "never written back";
    EXPECT_EQ(left.first().retryCount, 1);

    named<QPushButton>(tab, QStringLiteral("Delete"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness->database().loadOutboxItems().isEmpty(); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visibleLabelTexts(tab).contains(unreadable); }, 10'000));
}

}  // namespace
}  // namespace kaplo
