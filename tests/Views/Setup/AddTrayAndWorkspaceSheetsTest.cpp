#include "Views/Setup/AddTrayAndWorkspaceSheets.h"

#include "Storage/MailDatabase.h"
#include "Views/Look/Theme.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kaplo {
namespace {

using test::MailStoreHarness;

// Waits until the sheet has ended its save (or was closed without one).
bool closes(NamedItemSheet& sheet)
{
    return QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10000);
}

std::unique_ptr<NamedItemSheet> showSheet(std::unique_ptr<NamedItemSheet> sheet)
{
    sheet->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    sheet->activateWindow();
    sheet->nameField().setFocus();
    return sheet;
}

TEST(AddTrayAndWorkspaceSheets, TextsWidthsAndDefaultsPerSheetAndMode)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    const Desk desk { QStringLiteral("desk_a"), QStringLiteral("Studio"), QStringLiteral("house"),
        QStringLiteral("#0D9488"), true, 3 };
    const DeskTray tray { QStringLiteral("default::tray_a"), QStringLiteral("default"),
        QStringLiteral("Legal"), QStringLiteral("folder"), QStringLiteral("#DB2777"), TrayKind::custom, 6,
        false };
    const BusinessWorkspace workspace { QStringLiteral("ws_a"), QStringLiteral("Club"),
        QStringLiteral("#059669"), QStringLiteral("tag"), 4 };
    struct Row {
        const char* name;
        std::function<NamedItemSheet*()> make;
        QString title, explanation, label, prompt, save;
        int width;
        QString name_, icon, color;
        qsizetype colors;
    };
    const QString deskText
        = QStringLiteral("Customize this desk's name, icon, color, and team sharing mode.");
    const QString trayText = QStringLiteral("Trays represent where correspondence belongs on your desk.");
    const QString workspaceText = QStringLiteral("Filter your desk and trays by business or personal area.");
    const QString deskPrompt = QStringLiteral("e.g. Second Business, Studio, Operations");
    const QString trayPrompt = QStringLiteral("e.g. Contracts, Legal, Travel");
    const QString workspacePrompt = QStringLiteral("e.g. Studio, Operations, Personal");
    const Row rows[] = {
        { "new desk", [&] { return new AddDeskSheet(store, std::nullopt); }, "New Desk", deskText,
            "Desk Name", deskPrompt, "Create Desk", 430, "", "desktopcomputer", "#2563EB", 7 },
        { "edited desk", [&] { return new AddDeskSheet(store, desk); }, "Edit Desk", deskText, "Desk Name",
            deskPrompt, "Save Changes", 430, "Studio", "house", "#0D9488", 7 },
        { "new tray", [&] { return new AddTraySheet(store, std::nullopt); }, "Add Custom Tray", trayText,
            "Tray Name", trayPrompt, "Add Tray", 390, "", "tray", "#2563EB", 7 },
        { "edited tray", [&] { return new AddTraySheet(store, tray); }, "Edit Tray", trayText, "Tray Name",
            trayPrompt, "Save Changes", 390, "Legal", "folder", "#DB2777", 7 },
        { "new workspace", [&] { return new AddWorkspaceSheet(store, std::nullopt); }, "Add Workspace",
            workspaceText, "Workspace Name", workspacePrompt, "Add Workspace", 400, "", "building.2",
            "#2563EB", 6 },
        { "edited workspace", [&] { return new AddWorkspaceSheet(store, workspace); }, "Edit Workspace",
            workspaceText, "Workspace Name", workspacePrompt, "Save Changes", 400, "Club", "tag", "#059669",
            6 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<NamedItemSheet> sheet(row.make());
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        EXPECT_EQ(sheet->windowTitle(), row.title);
        EXPECT_EQ(sheet->explanation(), row.explanation);
        EXPECT_EQ(sheet->nameLabel(), row.label);
        EXPECT_EQ(sheet->nameField().placeholderText(), row.prompt);
        EXPECT_EQ(sheet->saveButton().text(), row.save);
        EXPECT_TRUE(sheet->saveButton().isDefault());
        EXPECT_EQ(sheet->width(), row.width);
        EXPECT_EQ(sheet->nameField().text(), row.name_);
        EXPECT_EQ(sheet->saveButton().isEnabled(), !row.name_.isEmpty());
        EXPECT_EQ(sheet->picker().selectedIcon(), row.icon);
        EXPECT_EQ(sheet->picker().selectedColor(), row.color);
        EXPECT_EQ(sheet->picker().iconTiles().size(), 10);
        EXPECT_EQ(sheet->picker().colorSwatches().size(), row.colors);
        if (auto* deskSheet = dynamic_cast<AddDeskSheet*>(sheet.get())) {
            EXPECT_EQ(
                deskSheet->sharedToggle().text(), QStringLiteral("Shared team desk (enable member handoff)"));
            EXPECT_EQ(deskSheet->sharedToggle().isChecked(), row.name_ == QStringLiteral("Studio"));
        }
        test::saveScreenshot(
            *sheet, QStringLiteral("sheet-%1").arg(QString::fromLatin1(row.name).replace(' ', '-')));
    }
}

// Blank names cannot be saved; Return saves the name without its spaces and closes; Escape saves
// nothing.
TEST(AddTrayAndWorkspaceSheets, KeysSaveTheTrimmedNameOnlyAndEscapeSavesNothing)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    store.setWorkspaces(harness.database().loadWorkspaces());
    const qsizetype before = store.workspaces().size();

    auto sheet = showSheet(std::make_unique<AddWorkspaceSheet>(store, std::nullopt));
    QTest::keyClicks(&sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->saveButton().isEnabled());
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(store.workspaces().size(), before);

    QTest::keyClicks(&sheet->nameField(), QStringLiteral("Studio  "));
    EXPECT_TRUE(sheet->saveButton().isEnabled());
    QSignalSpy saved(sheet.get(), &NamedItemSheet::saved);
    QTest::mouseClick(sheet->picker().iconTiles().at(5), Qt::LeftButton);
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(closes(*sheet));
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(store.workspaces().size(), before + 1);
    EXPECT_EQ(store.workspaces().last().name, QStringLiteral("Studio"));
    EXPECT_EQ(store.workspaces().last().iconName, QStringLiteral("hammer"));
    EXPECT_EQ(store.workspaces().last().colorHex, QStringLiteral("#2563EB"));

    auto second = showSheet(std::make_unique<AddTraySheet>(store, std::nullopt));
    const qsizetype trays = harness.database().loadTrays(store.activeDeskID()).size();
    QTest::keyClicks(&second->nameField(), QStringLiteral("Legal"));
    QTest::keyClick(&second->nameField(), Qt::Key_Escape);
    EXPECT_TRUE(closes(*second));
    EXPECT_EQ(second->result(), QDialog::Rejected);
    QTest::qWait(100);
    EXPECT_EQ(harness.database().loadTrays(store.activeDeskID()).size(), trays);
}

// An edited desk keeps its identifier and sort order, takes the toggle's sharing and the chosen
// colour, and gains no trays; an icon not in the list stays as it was.
TEST(AddTrayAndWorkspaceSheets, AnEditedDeskKeepsItsIdentityAndGainsNoTrays)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    const Desk desk { QStringLiteral("desk_bare"), QStringLiteral("Bare"), QStringLiteral("person.3"),
        QStringLiteral("#10B981"), false, 7 };
    harness.database().saveDesk(desk, false);
    store.setDesks(harness.database().loadDesks());

    auto sheet = showSheet(std::make_unique<AddDeskSheet>(store, desk));
    auto& deskSheet = static_cast<AddDeskSheet&>(*sheet);
    sheet->nameField().selectAll();
    QTest::keyClicks(&sheet->nameField(), QStringLiteral(" Operations "));
    QTest::mouseClick(&deskSheet.sharedToggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->picker().colorSwatches().at(3), Qt::LeftButton);
    QTest::mouseClick(&sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(closes(*sheet));

    std::optional<Desk> saved;
    for (const Desk& stored : harness.database().loadDesks()) {
        if (stored.id == desk.id)
            saved = stored;
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved,
        (Desk { desk.id, QStringLiteral("Operations"), QStringLiteral("person.3"), QStringLiteral("#7C3AED"),
            true, 7 }));
    EXPECT_TRUE(harness.database().loadTrays(desk.id).isEmpty());
}

// A save the cache refuses still closes the sheet; the window's banner says why.
TEST(AddTrayAndWorkspaceSheets, AFailingSaveClosesTheSheetAndShowsTheBanner)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    store.setDesks(harness.database().loadDesks());
    const QList<Desk> desks = store.desks();
    SqlProbe(harness.cachePath())
        .exec(QStringLiteral("CREATE TRIGGER frozen BEFORE INSERT ON desks BEGIN SELECT RAISE(ABORT, "
                             "'frozen for the test'); END;"));
    auto sheet = showSheet(std::make_unique<AddDeskSheet>(store, std::nullopt));
    QTest::keyClicks(&sheet->nameField(), QStringLiteral("Ops"));
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(closes(*sheet));
    ASSERT_TRUE(store.bannerError());
    EXPECT_TRUE(store.bannerError()->contains(QStringLiteral("frozen for the test")))
        << store.bannerError()->toStdString();
    EXPECT_EQ(store.desks(), desks);
}

// Only the administrator's edit of a shared desk reaches the team server, once.
TEST(AddTrayAndWorkspaceSheets, OnlyAnAdministratorsSharedDeskEditReachesTheTeam)
{
    enum class Who { nobody, member, admin };
    struct Row {
        const char* name;
        Who who;
        bool shared;
        qsizetype requests;
    };
    const Row rows[] = {
        { "administrator, shared", Who::admin, true, 1 },
        { "administrator, private", Who::admin, false, 0 },
        { "member, shared", Who::member, true, 0 },
        { "no sign-in, shared", Who::nobody, true, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStoreHarness harness;
        MailStore& store = harness.store();
        const Desk desk { QStringLiteral("desk_team"), QStringLiteral("Team"), QStringLiteral("person.2"),
            QStringLiteral("#2563EB"), row.shared, 1 };
        harness.database().saveDesk(desk, false);
        store.setDesks(harness.database().loadDesks());
        test::LocalHttpServer team;
        team.setDefaultResponse(test::ScriptedHttpResponse::json(200, R"({"ok":true})"));
        if (row.who != Who::nobody) {
            store.setTeamSession(TeamSession { team.url(), QStringLiteral("team-token"),
                TeamUser { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
                    QStringLiteral("ann@example.com"),
                    row.who == Who::admin ? TeamRole::admin : TeamRole::member },
                TeamOrg { QStringLiteral("o1"), QStringLiteral("Lee & Co") } });
        }
        auto sheet = showSheet(std::make_unique<AddDeskSheet>(store, desk));
        QTest::keyClicks(&sheet->nameField(), QStringLiteral(" Desk"));
        QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
        ASSERT_TRUE(closes(*sheet));
        // The change leaves through the team outbox once the sheet has closed.
        if (row.requests > 0) {
            EXPECT_TRUE(team.waitForRequests(row.requests));
        }
        const QList<test::RecordedHttpRequest> requests = team.requests();
        ASSERT_EQ(requests.size(), row.requests);
        if (row.requests == 1) {
            EXPECT_EQ(requests.first().method, "PUT");
            EXPECT_EQ(requests.first().target, "/v1/desks/desk_team");
        }
    }
}

// Marks follow exact texts only; a choice that no entry shows is kept; a tapped colour recolours the
// marked tile.
TEST(IconAndColorPicker, MarksExactChoicesAndTheMarkedTileTakesTheColour)
{
    const QStringList icons = AddTraySheet::icons();
    const auto marked = [](const IconAndColorPicker& picker) {
        QStringList names;
        for (const PickerIconTile* tile : picker.iconTiles())
            if (tile->isMarked())
                names.append(tile->iconName());
        for (const PickerColorSwatch* swatch : picker.colorSwatches())
            if (swatch->isMarked())
                names.append(swatch->colorHex());
        return names;
    };
    EXPECT_EQ(marked(IconAndColorPicker(icons, deskAndTrayColors(), "folder", "#7C3AED")),
        QStringList({ "folder", "#7C3AED" }));
    EXPECT_EQ(marked(IconAndColorPicker(icons, deskAndTrayColors(), "Folder", "#7c3aed")), QStringList());

    IconAndColorPicker unlisted(icons, deskAndTrayColors(), "person.3", "#10B981");
    EXPECT_EQ(marked(unlisted), QStringList());
    QSignalSpy colours(&unlisted, &IconAndColorPicker::colorChosen);
    unlisted.colorSwatches().at(2)->click();
    EXPECT_EQ(unlisted.selectedIcon(), QStringLiteral("person.3"));
    EXPECT_EQ(unlisted.selectedColor(), QStringLiteral("#D97706"));
    EXPECT_EQ(colours.count(), 1);
    // A screen reader hears the colour by its name and which one is chosen, also after a second click.
    unlisted.colorSwatches().at(2)->click();
    QAccessibleInterface* amber = QAccessible::queryAccessibleInterface(unlisted.colorSwatches().at(2));
    EXPECT_EQ(amber->text(QAccessible::Name), QStringLiteral("Amber"));
    EXPECT_TRUE(amber->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(unlisted.colorSwatches().at(1))->state().checked);

    // One marked tile per colour, side by side, and the tile's outline in that colour.
    IconAndColorPicker picker(icons, deskAndTrayColors(), "tray", "#2563EB");
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    PickerIconTile& tile = *picker.iconTiles().first();
    QImage strip(tile.width() * int(deskAndTrayColors().size()), tile.height(), QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (qsizetype index = 0; index < deskAndTrayColors().size(); ++index) {
        SCOPED_TRACE(deskAndTrayColors()[index].toStdString());
        QTest::mouseClick(picker.colorSwatches().at(index), Qt::LeftButton);
        const QImage face = tile.grab().toImage();
        painter.drawImage(int(index) * tile.width(), 0, face);
        // The outline's middle on the top edge is the colour itself.
        const QColor outline = face.pixelColor(face.width() / 2, (face.height() - 34) / 2);
        const QColor expected = colorFromHex(deskAndTrayColors()[index]);
        EXPECT_LE(std::abs(outline.red() - expected.red()) + std::abs(outline.green() - expected.green())
                + std::abs(outline.blue() - expected.blue()),
            60);
    }
    painter.end();
    test::saveScreenshot(strip, QStringLiteral("picker-tile-in-each-colour"));
    test::saveScreenshot(picker, QStringLiteral("picker"));
}

}  // namespace
}  // namespace kaplo
