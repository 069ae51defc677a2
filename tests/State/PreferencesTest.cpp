/*
 * Checks how preferences are read from a settings store: the defaults of an empty one, the values
 * stored under each key, and the fallback for texts that cannot be understood. The fixture gives
 * each test a temporary folder and opens a new QSettings over the current file at each call, so
 * values pass between stores through that file. Table rows write the file by hand in the INI form,
 * while the round-trip test lets QSettings write it. The last test covers the stored texts of the
 * badge mode without any file.
 */
#include "State/Preferences.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // QSettings caches a file by its path, size and time, so every table row writes a file of its own.
    void useFile(const QString& name) { fileName_ = name; }
    [[nodiscard]] QString path() const { return folder_.filePath(fileName_); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The QFile closes
    // at the end of the scope, so the text is on disk before a store opens the path.
    void writeFile(const QByteArray& text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    [[nodiscard]] std::unique_ptr<QSettings> settings() const
    {
        // The caller owns the store, and its destruction writes pending changes to the file.
        return std::make_unique<QSettings>(path(), QSettings::IniFormat);
    }

private:
    QTemporaryDir folder_;
    QString fileName_ { QStringLiteral("settings.conf") };
};

TEST_F(PreferencesTest, AnEmptyStoreGivesTheDefaultsAndStaysEmpty)
{
    const auto store = settings();
    const Preferences read = Preferences::read(*store);

    EXPECT_EQ(read.activeDeskID, QStringLiteral("default"));
    EXPECT_TRUE(read.blockRemoteImagesByDefault);
    EXPECT_FALSE(read.compactRows);
    EXPECT_FALSE(read.archiveOnServerWhenFiling);
    EXPECT_TRUE(read.saveSentToIMAP);
    EXPECT_TRUE(read.enableNotifications);
    EXPECT_EQ(read.newMailSoundName, QStringLiteral("Glass"));
    EXPECT_TRUE(read.enableActionSounds);
    EXPECT_EQ(read.actionSoundName, QStringLiteral("Pop"));
    EXPECT_EQ(read.celebrationSoundName, QStringLiteral("Hero"));
    EXPECT_TRUE(read.enableCelebrationAnimations);
    EXPECT_EQ(read.dockBadgeMode, DockBadgeMode::receptionAndAction);
    EXPECT_FALSE(read.hasCompletedOnboarding);
    EXPECT_EQ(read.googleOAuthClientID, QString());
    EXPECT_EQ(read.microsoftOAuthClientID, QString());
    // Forces out anything the read might have stored: had it saved the defaults, keys and a file
    // would show up here.
    store->sync();
    EXPECT_TRUE(store->allKeys().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

// Files as QSettings writes them: every value is text there, so a boolean comes back as "true" or
// "false". Each row changes one field of the defaults.
TEST_F(PreferencesTest, StoredValuesReadAsTheirSettings)
{
    struct Row {
        const char* name;
        QByteArray line;
        // Edits a default Preferences, so the comparison of whole objects also catches a line that
        // changes some other field.
        std::function<void(Preferences&)> expected;
    };
    const Row rows[] = {
        { "a switched-off default-on setting stays off", "kaplo.enableNotifications=false",
            [](Preferences& p) { p.enableNotifications = false; } },
        { "a text that is no boolean reads as the default", "kaplo.enableNotifications=maybe",
            [](Preferences&) {} },
        { "renamed key of remote images", "kaplo.blockRemoteImages=false",
            [](Preferences& p) { p.blockRemoteImagesByDefault = false; } },
        { "renamed key of server archiving", "kaplo.archiveOnServer=true",
            [](Preferences& p) { p.archiveOnServerWhenFiling = true; } },
        { "a default-off setting switched on", "kaplo.onboarding.completed=true",
            [](Preferences& p) { p.hasCompletedOnboarding = true; } },
        { "a default-off setting with a text that is no boolean", "kaplo.compactRows=yes",
            [](Preferences&) {} },
        { "badge mode by its stored text", "kaplo.dockBadgeMode=reception",
            [](Preferences& p) { p.dockBadgeMode = DockBadgeMode::receptionOnly; } },
        { "badge mode texts keep their letter case", "kaplo.dockBadgeMode=Reception", [](Preferences&) {} },
        { "badge mode off", "kaplo.dockBadgeMode=off",
            [](Preferences& p) { p.dockBadgeMode = DockBadgeMode::off; } },
        { "active desk", "kaplo.activeDeskID=desk_1a2b3c4d",
            [](Preferences& p) { p.activeDeskID = QStringLiteral("desk_1a2b3c4d"); } },
        { "sound name", "kaplo.celebrationSoundName=None",
            [](Preferences& p) { p.celebrationSoundName = QStringLiteral("None"); } },
        { "OAuth client", "kaplo.oauth.googleClientID=1234.apps",
            [](Preferences& p) { p.googleOAuthClientID = QStringLiteral("1234.apps"); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name becomes the file name, so two rows with the same name would share a file
        // and could meet QSettings' cached values.
        useFile(QString::fromLatin1(row.name) + QStringLiteral(".conf"));
        // QSettings keeps keys without a slash in the General section; the dots in
        // "kaplo.compactRows" do not make groups.
        writeFile("[General]\n" + row.line + '\n');
        Preferences expected;
        row.expected(expected);
        EXPECT_EQ(Preferences::read(*settings()), expected);
    }
}

TEST_F(PreferencesTest, AFalseWrittenByOneStoreReadsFalseInTheNext)
{
    // All five settings are on by default, so a false that was lost or misread would show up as
    // true.
    for (const QLatin1StringView key : { preferenceKeys::enableNotifications, preferenceKeys::saveSentToIMAP,
             preferenceKeys::enableActionSounds, preferenceKeys::enableCelebrationAnimations,
             preferenceKeys::blockRemoteImages }) {
        // The temporary store dies at the end of this statement and saves its key; the next turn
        // opens the same file and adds another.
        settings()->setValue(key, false);
    }
    const Preferences read = Preferences::read(*settings());

    EXPECT_FALSE(read.enableNotifications);
    EXPECT_FALSE(read.saveSentToIMAP);
    EXPECT_FALSE(read.enableActionSounds);
    EXPECT_FALSE(read.enableCelebrationAnimations);
    EXPECT_FALSE(read.blockRemoteImagesByDefault);
}

TEST(DockBadgeModeTest, BuildsOnlyFromTheFourStoredTexts)
{
    // The round trip alone would still pass if a stored text were renamed, so the check after it
    // pins one spelling that existing settings files may hold.
    for (const DockBadgeMode mode : allCases<DockBadgeMode>())
        EXPECT_EQ(fromString<DockBadgeMode>(toString(mode)), mode);
    EXPECT_EQ(
        fromString<DockBadgeMode>(QStringLiteral("action_required")), DockBadgeMode::actionRequiredOnly);
    // An unknown text and an empty one give no mode at all; choosing a default is left to the
    // caller.
    EXPECT_EQ(fromString<DockBadgeMode>(QStringLiteral("Both")), std::nullopt);
    EXPECT_EQ(fromString<DockBadgeMode>(QString()), std::nullopt);
}

}  // namespace
}  // namespace kaplo
