// The signature studio over a real store on a temporary cache: the list and its groups, creation,
// selection, the editor's governance and changed mark, saving and deleting through the store (and the
// team stub for shared signatures), and the question before unsaved edits are dropped.

#include "Views/Settings/SignaturesSettingsView.h"

#include "SignatureStudioTestSupport.h"
#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsTestSupport.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SignatureStudioSections.h"
#include "support/CacheFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

const QString salesDesk = QStringLiteral("desk_sales");
const QString teamDesk = QStringLiteral("desk_team");
const QUuid supportID = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid sharedID = QUuid::fromString(QStringLiteral("{66666666-7777-4888-9999-AAAAAAAAAAAA}"));
const QUuid unnamedID = QUuid::fromString(QStringLiteral("{BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF}"));

EmailSignature signature(const QString& id, const QString& deskID,
    std::optional<QUuid> account = std::nullopt, qint64 updated = 1'700'000'000)
{
    EmailSignature signature;
    signature.id = id;
    signature.title = id + QStringLiteral(" title");
    signature.deskID = deskID;
    signature.accountID = account;
    signature.accentColorHex = QStringLiteral("#0F766E");
    signature.fullName = QStringLiteral("Ann Lee");
    signature.updatedAt = fixtures::at(updated);
    return signature;
}

IMAPAccount account(const QUuid& id, const QString& name, const QString& address, const QString& deskID,
    CorrespondenceVisibility visibility = CorrespondenceVisibility::privateOnly)
{
    IMAPAccount account = fixtures::account(id, deskID);
    account.displayName = name;
    account.emailAddress = address;
    account.defaultIncomingVisibility = visibility;
    return account;
}

using test::ChosenColor;
using test::ChosenFile;
using test::RecordingConfirmations;

// The store over the built-in desk, a private "Sales" desk and a shared team desk; a private account
// named Support on Sales, a shared one on the team desk and an unnamed one whose desk is gone.
class SignatureStudioTest : public ::testing::Test {
protected:
    SignatureStudioTest()
    {
        MailDatabase& database = harness.database();
        database.saveDesk(Desk { salesDesk, QStringLiteral("Sales"), QStringLiteral("tray"),
                              QStringLiteral("#F59E0B"), false, 1 },
            true);
        database.saveDesk(Desk { teamDesk, QStringLiteral("Team"), QStringLiteral("person.2"),
                              QStringLiteral("#10B981"), true, 2 },
            true);
        database.saveAccount(
            account(supportID, QStringLiteral("Support"), QStringLiteral("support@example.com"), salesDesk));
        database.saveAccount(account(sharedID, QStringLiteral("Shared"), QStringLiteral("team@example.com"),
            teamDesk, CorrespondenceVisibility::sharedOnDesk));
        database.saveAccount(
            account(unnamedID, QString(), QStringLiteral("ops@example.com"), QStringLiteral("desk_gone")));
        store.setDesks(database.loadDesks());
        store.setAccounts(database.loadAccounts());
        store.setActiveDeskID(QStringLiteral("default"));
        store.setDeskMembers({ DeskMember { QStringLiteral("m1"), QStringLiteral("default"),
            QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), true } });
    }

    void seed(const QList<EmailSignature>& signatures)
    {
        for (const EmailSignature& each : signatures)
            harness.database().saveSignature(each);
        store.setSignatures(harness.database().loadSignatures());
    }

    std::unique_ptr<SignaturesSettingsView> open()
    {
        auto view = std::make_unique<SignaturesSettingsView>(store, confirmations, files, colors);
        view->resize(820, 560);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    Desk desk(const QString& id) const
    {
        for (const Desk& each : store.desks())
            if (each.id == id)
                return each;
        return Desk::defaultDesk();
    }

    IMAPAccount accountWithID(const QUuid& id) const
    {
        for (const IMAPAccount& each : store.accounts())
            if (each.id == id)
                return each;
        return {};
    }

    // Clicks the list's row of the signature.
    static void clickRow(SignaturesSettingsView& view, const QString& id)
    {
        QListWidget& list = view.list();
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->data(Qt::UserRole).toString() == id) {
                QTest::mouseClick(
                    list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    RecordingConfirmations confirmations;
    ChosenFile files;
    std::shared_ptr<ChosenColor> colors = std::make_shared<ChosenColor>();
};

// --- The model --------------------------------------------------------------------------------------------

TEST_F(SignatureStudioTest, CreatesDeskDefaultsAndFootersOnTheRightDesk)
{
    struct Row {
        const char* name;
        QString deskID;
        std::optional<QUuid> account;
        QString title, fullName, email, company, signatureDesk, scope;
    };
    const Row rows[] = {
        { "a desk default for Sales", salesDesk, std::nullopt, "Sales Signature", "Ann Lee", "", "Sales",
            salesDesk, "Sales Default" },
        { "a footer of a named account, on its desk", {}, supportID, "Support Footer", "Support",
            "support@example.com", "Sales", salesDesk, "support@example.com" },
        { "a footer of an unnamed account whose desk is gone, on the active one", {}, unnamedID,
            "ops@example.com", "", "ops@example.com", "Main Desk", "default", "ops@example.com" },
    };
    SignatureStudioModel model(store);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<IMAPAccount> owner
            = row.account ? std::optional(accountWithID(*row.account)) : std::nullopt;
        const Desk target = owner ? model.deskForAccount(*owner) : desk(row.deskID);
        QSignalSpy ended(&model, &SignatureStudioModel::creationEnded);
        model.createSignature(target, owner);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, 10'000));

        const EmailSignature draft = *model.draft();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^sig_[0-9a-f]{8}$")).match(draft.id).hasMatch())
            << draft.id.toStdString();
        EXPECT_EQ(draft.title, row.title);
        EXPECT_EQ(draft.fullName, row.fullName);
        EXPECT_EQ(draft.email, row.email);
        EXPECT_EQ(draft.companyName, row.company);
        EXPECT_EQ(draft.deskID, row.signatureDesk);
        EXPECT_EQ(draft.accountID, row.account);
        EXPECT_EQ(draft.templateStyle, SignatureTemplateStyle::accentBar);
        EXPECT_EQ(draft.accentColorHex, "#2563EB");
        EXPECT_EQ(model.scopeSummary(draft), row.scope);
        EXPECT_EQ(model.selectedSignatureID(), draft.id);
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(store.signatures().first().id, draft.id) << "stored, newest first";
        EXPECT_EQ(store.undoToastMessage(), "Signature saved");
    }
}

TEST_F(SignatureStudioTest, SelectsTheNewestFirstAndIgnoresDeselection)
{
    seed({ signature("desk_old", salesDesk, std::nullopt, 100),
        signature("footer_new", salesDesk, supportID, 300),
        signature("desk_mid", salesDesk, std::nullopt, 200) });
    SignatureStudioModel model(store);
    EXPECT_EQ(model.deskSignatures().size(), 2);
    EXPECT_EQ(model.accountSignatures().size(), 1);
    model.selectFirstSignature();
    EXPECT_EQ(model.selectedSignatureID(), "footer_new");

    model.selectFromList(std::nullopt);
    model.selectFromList(QStringLiteral("not_listed"));
    EXPECT_EQ(model.selectedSignatureID(), "footer_new");
    model.selectFromList(QStringLiteral("desk_old"));
    EXPECT_EQ(model.draft()->id, "desk_old");
    model.selectFirstSignature();
    EXPECT_EQ(model.selectedSignatureID(), "desk_old") << "only when nothing is selected";
}

TEST_F(SignatureStudioTest, ScopeLinesAndBannersFallBackToTheDesk)
{
    struct Row {
        const char* name;
        EmailSignature signature;
        QString scope;
        bool managed;
        QString title;
        QString message;
    };
    const Row rows[] = {
        { "a shared mailbox's footer", signature("a", teamDesk, sharedID), "team@example.com", true,
            QStringLiteral("Shared Email Signature \u00B7 Admin-Managed"),
            "Attached to shared mailbox team@example.com. Team members sending from this address "
            "automatically "
            "inherit this footer." },
        { "a private mailbox's footer on a shared desk", signature("b", teamDesk, supportID),
            "support@example.com", false, QStringLiteral("Private Email Signature \u00B7 Personal Control"),
            "Attached to private mailbox support@example.com. Only you control and use this footer." },
        { "a removed account's footer follows its shared desk", signature("c", teamDesk, QUuid::createUuid()),
            "Team Default", true, QStringLiteral("Shared Desk Default \u00B7 Admin-Managed"),
            "Default footer for shared desk \"Team\". Shared users inherit it unless a per-email signature "
            "overrides it." },
        { "a private desk's default", signature("d", salesDesk), "Sales Default", false,
            QStringLiteral("Private Desk Default \u00B7 Personal Control"),
            "Default footer for \"Sales\" when sending from accounts without their own per-email "
            "signature." },
        { "a default of a desk that is gone", signature("e", "desk_gone"), "Desk Default", false,
            QStringLiteral("Private Desk Default \u00B7 Personal Control"),
            "Default footer for \"Desk\" when sending from accounts without their own per-email signature." },
    };
    SignatureStudioModel model(store);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(model.scopeSummary(row.signature), row.scope);
        const SignatureGovernance governance = model.governance(row.signature);
        EXPECT_EQ(governance.managed, row.managed);
        EXPECT_EQ(governance.title, row.title);
        EXPECT_EQ(governance.message, row.message);
    }
}

// --- The studio under the user's hands --------------------------------------------------------------------

TEST_F(SignatureStudioTest, AnEmptyStudioOffersEveryDeskAndAccount)
{
    std::unique_ptr<SignaturesSettingsView> view = open();
    EXPECT_TRUE(view->showsEmptyList());
    EXPECT_TRUE(view->showsEmptyEditor());
    EXPECT_EQ(view->newButton().accessibleName(), "New Signature");
    QStringList entries;
    for (QAction* action : view->newMenu().actions())
        entries.append(action->text());
    EXPECT_EQ(entries,
        QStringList({ "Desk Default Signatures", "Main Desk Default", "Sales Default", "Team Default",
            "Per Email Address (Overrides Desk)", "support@example.com", "team@example.com",
            "ops@example.com" }));
    // The menu is wide enough for its longest section title, among short addresses too.
    view->newMenu().ensurePolished();
    view->newMenu().adjustSize();
    EXPECT_GT(view->newMenu().width(),
        QFontMetrics(view->newMenu().font()).horizontalAdvance("Per Email Address (Overrides Desk)") + 40);
    QStringList createEntries;
    for (QAction* action : view->createMenu().actions())
        createEntries.append(action->text());
    EXPECT_EQ(createEntries.first(), "Desk Default: Main Desk");
    EXPECT_EQ(createEntries.last(), "Email: ops@example.com");
    test::saveScreenshot(*view, QStringLiteral("signature-studio-empty"));

    // Without accounts the per-address section goes.
    store.setAccounts({});
    entries.clear();
    for (QAction* action : view->newMenu().actions())
        entries.append(action->text());
    EXPECT_FALSE(entries.contains("Per Email Address (Overrides Desk)"));

    // A creation from the menu selects the new signature once it is stored.
    QSignalSpy created(&view->model(), &SignatureStudioModel::creationEnded);
    view->createMenu().actions().at(1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return created.size() == 1; }, 10'000));
    EXPECT_FALSE(view->showsEmptyList());
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->nameField().text(), "Sales Signature");
}

TEST_F(SignatureStudioTest, ListsBothGroupsWithTheirMarkersAndOpensTheNewest)
{
    seed({ signature("desk_sales", salesDesk, std::nullopt, 100),
        signature("desk_team", teamDesk, std::nullopt, 200),
        signature("footer_support", teamDesk, supportID, 300),
        signature("footer_shared", teamDesk, sharedID, 50) });
    std::unique_ptr<SignaturesSettingsView> view = open();
    QStringList rows;
    for (int row = 0; row < view->list().count(); ++row) {
        QListWidgetItem* item = view->list().item(row);
        const QString id = item->data(Qt::UserRole).toString();
        if (id.isEmpty()) {
            rows.append(item->text());
            continue;
        }
        QWidget* widget = view->list().itemWidget(item);
        rows.append(id + (widget->findChild<QLabel*>(QStringLiteral("adminMarker")) ? " lock" : " private"));
    }
    EXPECT_EQ(rows,
        QStringList({ "Desk Defaults", "desk_team lock", "desk_sales private", "Per Email Address",
            "footer_support private", "footer_shared lock" }));
    EXPECT_EQ(view->model().selectedSignatureID(), "footer_support");
    EXPECT_EQ(view->list().currentItem()->data(Qt::UserRole).toString(), "footer_support");

    // Arrows move through the rows, over the group titles.
    view->list().setFocus();
    QTest::keyClick(&view->list(), Qt::Key_Down);
    EXPECT_EQ(view->model().selectedSignatureID(), "footer_shared");
    QTest::keyClick(&view->list(), Qt::Key_Up);
    QTest::keyClick(&view->list(), Qt::Key_Up);
    EXPECT_EQ(view->model().selectedSignatureID(), "desk_sales");
    test::saveScreenshot(*view, QStringLiteral("signature-studio-groups"));
}

TEST_F(SignatureStudioTest, SaveFollowsTheChangedMarkAndTheScopePickerMovesTheDraft)
{
    seed({ signature("sig_main", QStringLiteral("default")) });
    std::unique_ptr<SignaturesSettingsView> view = open();
    SignatureEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->saveButton().isEnabled());
    EXPECT_TRUE(editor->deleteButton().isEnabled());
    EXPECT_EQ(editor->deleteButton().accessibleName(), "Delete signature");

    editor->nameField().setFocus();
    QTest::keyClick(&editor->nameField(), Qt::Key_End);
    QTest::keyClick(&editor->nameField(), 'x');
    EXPECT_EQ(view->model().draft()->title, "sig_main titlex");
    EXPECT_TRUE(editor->saveButton().isEnabled());

    // The scope picker: an account moves the draft to the account's desk; the desk default keeps it.
    QComboBox& scope = editor->scopePicker();
    EXPECT_EQ(scope.itemText(0), "Desk Default (Main Desk)");
    scope.setFocus();
    QTest::keyClick(&scope, Qt::Key_Down);
    EXPECT_EQ(view->model().draft()->accountID, supportID);
    EXPECT_EQ(view->model().draft()->deskID, salesDesk);
    EXPECT_EQ(scope.itemText(0), "Desk Default (Sales)");
    QTest::keyClick(&scope, Qt::Key_Up);
    EXPECT_EQ(view->model().draft()->accountID, std::nullopt);
    EXPECT_EQ(view->model().draft()->deskID, salesDesk);

    // Saved, the mark clears; a draft the store does not hold may be saved as it is.
    QSignalSpy saved(&view->model(), &SignatureStudioModel::saveEnded);
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.size() == 1; }, 10'000));
    EXPECT_TRUE(saved.first().first().toBool());
    EXPECT_FALSE(editor->saveButton().isEnabled());
    EXPECT_EQ(harness.database().loadSignatures().first().deskID, salesDesk);
    view->model().selectSignature(signature("sig_unstored", salesDesk));
    EXPECT_TRUE(view->editor()->saveButton().isEnabled());
}

// The scope's choices name a desk in a longer language too, and the picker shows the longest whole.
TEST_F(SignatureStudioTest, InGermanTheScopePickerShowsItsLongestChoiceWhole)
{
    test::GermanTexts german;
    ASSERT_TRUE(german.loaded());
    seed({ signature("sig_main", QStringLiteral("default")) });
    auto view = open();
    QComboBox& scope = view->editor()->scopePicker();
    EXPECT_EQ(scope.itemText(0), QStringLiteral("Schreibtisch-Standard (Main Desk)"));
    EXPECT_GE(scope.width(), scope.sizeHint().width());
}

TEST_F(SignatureStudioTest, DeleteNamesTheEditedTitleAndCancelDeletesNothing)
{
    seed({ signature("sig_only", salesDesk) });
    std::unique_ptr<SignaturesSettingsView> view = open();
    SignatureEditor* editor = view->editor();
    editor->nameField().setFocus();
    QTest::keyClicks(&editor->nameField(), QStringLiteral(" 2"));

    confirmations.answer = false;
    QTest::mouseClick(&editor->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(confirmations.requests.size(), 1);
    EXPECT_EQ(confirmations.requests.first().title, "Delete Signature?");
    EXPECT_EQ(confirmations.requests.first().message,
        "Remove \"sig_only title 2\"? Any accounts using it will fall back to the Desk default or no "
        "signature.");
    EXPECT_FALSE(view->model().pendingDeletion());
    QTest::qWait(50);
    EXPECT_EQ(harness.database().loadSignatures().size(), 1);
    EXPECT_EQ(view->model().draft()->title, "sig_only title 2") << "the edits stay";

    // Deleting the only signature empties both panes.
    confirmations.answer = true;
    QSignalSpy deleted(&view->model(), &SignatureStudioModel::deletionEnded);
    QTest::mouseClick(&view->editor()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.size() == 1; }, 10'000));
    EXPECT_TRUE(harness.database().loadSignatures().isEmpty());
    EXPECT_TRUE(view->showsEmptyList());
    EXPECT_TRUE(view->showsEmptyEditor());
    EXPECT_EQ(store.undoToastMessage(), "Signature deleted");
}

TEST_F(SignatureStudioTest, UnsavedEditsAreDroppedOnlyAfterTheUsersWord)
{
    seed({ signature("sig_a", salesDesk, std::nullopt, 200),
        signature("sig_b", salesDesk, std::nullopt, 100) });
    std::unique_ptr<SignaturesSettingsView> view = open();
    ASSERT_EQ(view->model().selectedSignatureID(), "sig_a");

    // A clean draft leaves without a question.
    clickRow(*view, QStringLiteral("sig_b"));
    EXPECT_EQ(view->model().selectedSignatureID(), "sig_b");
    EXPECT_TRUE(confirmations.requests.isEmpty());

    view->editor()->nameField().setFocus();
    QTest::keyClick(&view->editor()->nameField(), 'x');
    confirmations.answer = false;
    clickRow(*view, QStringLiteral("sig_a"));
    ASSERT_EQ(confirmations.requests.size(), 1);
    EXPECT_EQ(confirmations.requests.first().message, "Discard changes to \"sig_b titlex\"?");
    EXPECT_EQ(confirmations.requests.first().confirmTitle, "Discard");
    EXPECT_EQ(view->model().draft()->title, "sig_b titlex");
    EXPECT_EQ(view->list().currentItem()->data(Qt::UserRole).toString(), "sig_b");

    // So does a new signature.
    view->createMenu().actions().first()->trigger();
    view->newMenu().actions().at(1)->trigger();
    EXPECT_EQ(confirmations.requests.size(), 3);
    QTest::qWait(50);
    EXPECT_EQ(harness.database().loadSignatures().size(), 2);

    // Typing the edit away again leaves nothing to lose.
    QTest::keyClick(&view->editor()->nameField(), Qt::Key_Backspace);
    EXPECT_FALSE(view->model().hasUnsavedChanges());
    clickRow(*view, QStringLiteral("sig_a"));
    EXPECT_EQ(view->model().selectedSignatureID(), "sig_a");
    EXPECT_EQ(confirmations.requests.size(), 3);
}

TEST_F(SignatureStudioTest, AFailedSaveKeepsTheEditsAndSave)
{
    seed({ signature("sig_a", salesDesk) });
    SqlProbe(harness.cachePath())
        .exec(QStringLiteral(
            "CREATE TRIGGER frozen_insert BEFORE INSERT ON signatures BEGIN SELECT RAISE(ABORT, "
            "'frozen for the test'); END; CREATE TRIGGER frozen_update BEFORE UPDATE ON signatures "
            "BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;"));
    std::unique_ptr<SignaturesSettingsView> view = open();
    view->editor()->nameField().setFocus();
    QTest::keyClick(&view->editor()->nameField(), 'x');
    QSignalSpy saved(&view->model(), &SignatureStudioModel::saveEnded);
    QTest::mouseClick(&view->editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.size() == 1; }, 10'000));
    EXPECT_FALSE(saved.first().first().toBool());
    ASSERT_TRUE(store.bannerError());
    EXPECT_TRUE(store.bannerError()->contains("frozen for the test"));
    EXPECT_TRUE(view->editor()->saveButton().isEnabled());
    EXPECT_TRUE(view->model().hasUnsavedChanges());
    EXPECT_EQ(view->editor()->nameField().text(), "sig_a titlex");
}

// --- Governance with a team server ------------------------------------------------------------------------

TEST_F(SignatureStudioTest, SharedSignaturesAreTheAdministratorsAndLockedForMembers)
{
    test::LocalHttpServer team;
    team.setDefaultResponse(test::ScriptedHttpResponse::json(200, R"({"ok":true})"));
    seed({ signature("sig_team", teamDesk) });

    store.setTeamSession(test::teamSession(team.url(), QStringLiteral("token"), TeamRole::admin));
    std::unique_ptr<SignaturesSettingsView> view = open();
    SignatureEditor* editor = view->editor();
    EXPECT_EQ(editor->bannerTitle().text(), QStringLiteral("Shared Desk Default \u00B7 Admin-Managed"));
    editor->nameField().setFocus();
    QTest::keyClick(&editor->nameField(), 'x');
    QSignalSpy saved(&view->model(), &SignatureStudioModel::saveEnded);
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.size() == 1; }, 10'000));
    ASSERT_TRUE(team.waitForRequests(1));
    EXPECT_EQ(team.lastRequest().method, "PUT");
    EXPECT_EQ(team.lastRequest().target, "/v1/signatures/sig_team");
    EXPECT_EQ(team.lastRequest().jsonObject().value("title").toString(), "sig_team titlex");
    EXPECT_EQ(store.undoToastMessage(), "Signature saved");

    store.setTeamSession(test::teamSession(team.url(), QStringLiteral("token"), TeamRole::member));
    EXPECT_EQ(editor->bannerTitle().text(), QStringLiteral("Shared Desk Default \u00B7 Admin-Managed"));
    EXPECT_FALSE(editor->column().isEnabled());
    EXPECT_FALSE(editor->nameField().isEnabled());
    EXPECT_FALSE(editor->saveButton().isEnabled());
    EXPECT_FALSE(editor->deleteButton().isEnabled());
    test::saveScreenshot(*view, QStringLiteral("signature-studio-locked"));

    store.setTeamSession(std::nullopt);
    EXPECT_TRUE(editor->column().isEnabled());
    EXPECT_TRUE(editor->deleteButton().isEnabled());
    editor->nameField().setFocus();
    QTest::keyClick(&editor->nameField(), 'y');
    EXPECT_TRUE(editor->saveButton().isEnabled());
}

// A signature made in the Settings window is drawn in its preview at once, not first when the window is
// resized: made from the empty studio, where the editor's page is hidden until the new signature is
// stored, and made beside the one open. The window on screen stays the one the window manager mapped:
// made anew for the preview's web view, it may be left blank until the next resize.
TEST_F(SignatureStudioTest, ANewSignaturesPreviewIsDrawnWithoutAResize)
{
    SettingsWindow window(&store);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(test::activateWindow(window));
    const WId mapped = window.winId();
    QTabBar& tabs = *window.tabs()->tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(3).center());
    auto* view = window.findChild<SignaturesSettingsView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->showsEmptyEditor());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->createButton().isVisible(); }, 10'000));
    const QSize sizeBefore = window.size();

    const auto screenOf = [&](const QWidget& widget) {
        const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        return window.screen()
            ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QImage before;
    // Whether the screen shows the signature in the preview (dark text on its white page), not only
    // what the engine would draw if asked.
    const auto drawn = [&] {
        const QWidget& preview = view->editor()->preview().webView();
        const QRect area(preview.mapTo(&window, QPoint(0, 0)), preview.size());
        const QImage picture
            = window.screen()
                  ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
                  .toImage();
        int dark = 0;
        int light = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2) {
                const int gray = qGray(picture.pixel(x, y));
                dark += gray < 128 ? 1 : 0;
                light += gray > 240 ? 1 : 0;
            }
        return dark > 50 && light > 2 * dark;
    };
    // Whether the screen shows `widget` as Qt draws it now: a window whose screen stays stale shows
    // an earlier state.
    const auto onScreen = [&](QWidget& widget) {
        const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage drawnNow = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != drawnNow.size())
            return false;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += qGray(shown.pixel(x, y)) - qGray(drawnNow.pixel(x, y)) > 40
                        || qGray(drawnNow.pixel(x, y)) - qGray(shown.pixel(x, y)) > 40
                    ? 1
                    : 0;
        return differing < shown.width() * shown.height() / 100;
    };
    // Opens the button's menu with a click and picks its `down`-th entry with the keys.
    const auto pickFromMenu = [](QAbstractButton& button, int down) {
        QTimer::singleShot(0, [down] {
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10'000)) {
                ADD_FAILURE() << "no menu";
                return;
            }
            for (int step = 0; step < down; ++step)
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
    };
    struct Step {
        const char* name;
        std::function<void()> create;
        QString title;
    };
    const Step steps[] = {
        { "from the empty studio", [&] { pickFromMenu(view->createButton(), 2); }, "Sales Signature" },
        { "beside the open one", [&] { pickFromMenu(view->newButton(), 1); }, "Main Desk Signature" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QSignalSpy created(&view->model(), &SignatureStudioModel::creationEnded);
        step.create();
        ASSERT_TRUE(QTest::qWaitFor([&] { return created.size() == 1; }, 10'000));
        ASSERT_NE(view->editor(), nullptr);
        EXPECT_EQ(view->editor()->nameField().text(), step.title);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return onScreen(view->list()) && onScreen(view->editor()->nameField()); }, 10'000));
        SignaturePreviewCard& preview = view->editor()->preview();
        const QString page = buildSignaturePreviewPage(*view->model().draft());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QSignalSpy settled(&preview, &SignaturePreviewCard::previewSettled);
                return preview.shownPage() == page && settled.wait(200);
            },
            30'000));
        EXPECT_TRUE(
            test::plainTextOf(*preview.webView().page()).contains(view->model().draft()->companyName));
        // The new signature's own picture, not the one shown before it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return drawn() && onScreen(preview.webView()) && screenOf(preview.webView()) != before; },
            10'000));
        before = screenOf(preview.webView());
        test::saveScreenshot(window.screen()->grabWindow(window.winId()).toImage(),
            QStringLiteral("signature-new-preview-") + QString::fromUtf8(step.name).replace(' ', '-'));
    }
    EXPECT_EQ(window.size(), sizeBefore);
    EXPECT_EQ(window.winId(), mapped) << "the window was made anew while on screen";
}

}  // namespace
}  // namespace kaplo
