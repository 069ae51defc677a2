#include "Views/Shell/MainWindowSheets.h"

#include "State/UpdateChecker.h"
#include "Views/Desk/EndDaySheet.h"
#include "Views/Setup/AddAccountSheet.h"
#include "Views/Setup/AddTrayAndWorkspaceSheets.h"
#include "Views/Setup/WelcomeOnboardingSheet.h"
#include "Views/Shell/UpdateCheckerSheet.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace kaplo {

namespace {

using Builder = std::function<QDialog*(MailStore&, QWidget*)>;

// A sheet shown while a flag of the store is true.
MainWindowSheet flagSheet(const QString& title, bool (MailStore::*flag)() const,
    void (MailStore::*setFlag)(bool), void (MailStore::*changed)(), Builder build)
{
    return {
        title,
        [changed](MailStore& store, QObject* context, std::function<void()> onChange) {
            QObject::connect(&store, changed, context, std::move(onChange));
        },
        [flag](const MailStore& store) -> std::optional<QString> {
            if ((store.*flag)())
                return QStringLiteral("shown");
            return std::nullopt;
        },
        std::move(build),
        [setFlag](MailStore& store) { (store.*setFlag)(false); },
    };
}

// A sheet shown while an item of the store is set, keyed by the item's identity.
template <typename Item, typename Getter>
MainWindowSheet itemSheet(const QString& title, Getter item,
    void (MailStore::*setItem)(const std::optional<Item>&), void (MailStore::*changed)(),
    std::function<QString(const Item&)> identity, Builder build)
{
    return {
        title,
        [changed](MailStore& store, QObject* context, std::function<void()> onChange) {
            QObject::connect(&store, changed, context, std::move(onChange));
        },
        [item, identity](const MailStore& store) -> std::optional<QString> {
            const auto& value = (store.*item)();
            if (!value)
                return std::nullopt;
            return identity(*value);
        },
        std::move(build),
        [setItem](MailStore& store) { (store.*setItem)(std::nullopt); },
    };
}

QString accountIdentity(const IMAPAccount& account)
{
    return account.id.toString(QUuid::WithoutBraces);
}
QString deskIdentity(const Desk& desk)
{
    return desk.id;
}
QString trayIdentity(const DeskTray& tray)
{
    return tray.id;
}
QString workspaceIdentity(const BusinessWorkspace& workspace)
{
    return workspace.id;
}

// What the question about deleting `awaiting` for good says: why the mail cannot go to a Trash.
QString permanentDeletionText(const MailStore& store, const QList<EmailMessage>& awaiting)
{
    const int count = static_cast<int>(awaiting.size());
    const bool fromTrash = std::all_of(awaiting.cbegin(), awaiting.cend(),
        [&](const EmailMessage& message) { return store.isInTrash(message); });
    if (fromTrash) {
        return count == 1
            ? QCoreApplication::translate("kaplo::MainWindowSheets",
                "“%1” is in the Trash and will be deleted from the server for good.")
                  .arg(awaiting.first().subject)
            : QCoreApplication::translate("kaplo::MainWindowSheets",
                "%n message(s) in the Trash will be deleted from the server for good.", nullptr, count);
    }
    return count == 1
        ? QCoreApplication::translate("kaplo::MainWindowSheets",
            "This account has no Trash folder. “%1” will be deleted from the server for good.")
              .arg(awaiting.first().subject)
        : QCoreApplication::translate("kaplo::MainWindowSheets",
            "This account has no Trash folder. %n message(s) will be deleted from the server for good.",
            nullptr, count);
}

// Asks before mail trashed on an account without a trash folder, or deleted from the Trash itself, is
// deleted for good; closing it any other way keeps the mail.
QDialog* permanentDeletionSheet(MailStore& store, QWidget* parent)
{
    const QString text = permanentDeletionText(store, store.messagesAwaitingPermanentDeletion());
    auto* sheet = new QMessageBox(QMessageBox::Warning,
        QCoreApplication::translate("kaplo::MainWindowSheets", "Delete Permanently?"), text,
        QMessageBox::NoButton, parent);
    sheet->setTextFormat(Qt::PlainText);  // a subject is the sender's text, never markup
    QPushButton* remove
        = sheet->addButton(QCoreApplication::translate("kaplo::MainWindowSheets", "Delete Permanently"),
            QMessageBox::DestructiveRole);
    sheet->setDefaultButton(sheet->addButton(QMessageBox::Cancel));
    // On `finished`, which the dialog sends before the host, closing, resets the waiting messages.
    QObject::connect(sheet, &QDialog::finished, &store, [sheet, remove, &store] {
        if (sheet->clickedButton() == remove)
            store.deleteAwaitingMessagesPermanently();
    });
    return sheet;
}

// Asks before the trash is emptied; closing it any other way keeps the mail.
QDialog* emptyTrashSheet(MailStore& store, QWidget* parent)
{
    auto* sheet = new QMessageBox(QMessageBox::Warning,
        QCoreApplication::translate("kaplo::MainWindowSheets", "Empty Trash?"),
        QCoreApplication::translate("kaplo::MainWindowSheets",
            "Every message in the Trash will be deleted from the server for good."),
        QMessageBox::NoButton, parent);
    QPushButton* empty = sheet->addButton(
        QCoreApplication::translate("kaplo::MainWindowSheets", "Empty Trash"), QMessageBox::DestructiveRole);
    sheet->setDefaultButton(sheet->addButton(QMessageBox::Cancel));
    QObject::connect(sheet, &QDialog::finished, &store, [sheet, empty, &store] {
        if (sheet->clickedButton() == empty)
            store.emptyTrashAwaitingEmptying();
    });
    return sheet;
}

}  // namespace

QList<MainWindowSheet> mainWindowSheets()
{
    return {
        flagSheet(QStringLiteral("Welcome"), &MailStore::showWelcomeSheet, &MailStore::setShowWelcomeSheet,
            &MailStore::showWelcomeSheetChanged,
            [](MailStore& store, QWidget* parent) { return new WelcomeOnboardingDialog(store, parent); }),
        flagSheet(QStringLiteral("Add Mail Account"), &MailStore::showAddAccountSheet,
            &MailStore::setShowAddAccountSheet, &MailStore::showAddAccountSheetChanged,
            [](MailStore& store, QWidget* parent) {
                return new AddAccountSheet(store, std::nullopt, parent);
            }),
        itemSheet<IMAPAccount>(QStringLiteral("Edit Mail Account"), &MailStore::editingAccount,
            &MailStore::setEditingAccount, &MailStore::editingAccountChanged, accountIdentity,
            [](MailStore& store, QWidget* parent) {
                return new AddAccountSheet(store, store.editingAccount(), parent);
            }),
        flagSheet(QStringLiteral("New Desk"), &MailStore::showAddDeskSheet, &MailStore::setShowAddDeskSheet,
            &MailStore::showAddDeskSheetChanged,
            [](MailStore& store, QWidget* parent) { return new AddDeskSheet(store, std::nullopt, parent); }),
        flagSheet(QStringLiteral("Add Custom Tray"), &MailStore::showAddTraySheet,
            &MailStore::setShowAddTraySheet, &MailStore::showAddTraySheetChanged,
            [](MailStore& store, QWidget* parent) { return new AddTraySheet(store, std::nullopt, parent); }),
        flagSheet(QStringLiteral("Add Workspace"), &MailStore::showAddWorkspaceSheet,
            &MailStore::setShowAddWorkspaceSheet, &MailStore::showAddWorkspaceSheetChanged,
            [](MailStore& store, QWidget* parent) {
                return new AddWorkspaceSheet(store, std::nullopt, parent);
            }),
        itemSheet<Desk>(QStringLiteral("Edit Desk"), &MailStore::editingDesk, &MailStore::setEditingDesk,
            &MailStore::editingDeskChanged, deskIdentity,
            [](MailStore& store, QWidget* parent) {
                return new AddDeskSheet(store, store.editingDesk(), parent);
            }),
        itemSheet<DeskTray>(QStringLiteral("Edit Tray"), &MailStore::editingTray, &MailStore::setEditingTray,
            &MailStore::editingTrayChanged, trayIdentity,
            [](MailStore& store, QWidget* parent) {
                return new AddTraySheet(store, store.editingTray(), parent);
            }),
        itemSheet<BusinessWorkspace>(QStringLiteral("Edit Workspace"), &MailStore::editingWorkspace,
            &MailStore::setEditingWorkspace, &MailStore::editingWorkspaceChanged, workspaceIdentity,
            [](MailStore& store, QWidget* parent) {
                return new AddWorkspaceSheet(store, store.editingWorkspace(), parent);
            }),
        {
            QStringLiteral("Delete Permanently?"),
            [](MailStore& store, QObject* context, std::function<void()> onChange) {
                QObject::connect(&store, &MailStore::messagesAwaitingPermanentDeletionChanged, context,
                    std::move(onChange));
            },
            [](const MailStore& store) -> std::optional<QString> {
                if (store.messagesAwaitingPermanentDeletion().isEmpty())
                    return std::nullopt;
                return QString::number(store.messagesAwaitingPermanentDeletion().size());
            },
            permanentDeletionSheet,
            [](MailStore& store) { store.setMessagesAwaitingPermanentDeletion({}); },
        },
        {
            QStringLiteral("Empty Trash?"),
            [](MailStore& store, QObject* context, std::function<void()> onChange) {
                QObject::connect(
                    &store, &MailStore::trashAwaitingEmptyingChanged, context, std::move(onChange));
            },
            [](const MailStore& store) -> std::optional<QString> {
                if (!store.trashAwaitingEmptying())
                    return std::nullopt;
                return store.trashAwaitingEmptying()->toString();
            },
            emptyTrashSheet,
            [](MailStore& store) { store.setTrashAwaitingEmptying(std::nullopt); },
        },
        flagSheet(QStringLiteral("End Day Review"), &MailStore::showEndDaySheet,
            &MailStore::setShowEndDaySheet, &MailStore::showEndDaySheetChanged,
            [](MailStore& store, QWidget* parent) { return new EndDaySheet(store, parent); }),
        updateCheckerSheet(UpdateChecker::shared()),
    };
}

MainWindowSheet updateCheckerSheet(UpdateChecker& updater)
{
    return {
        QStringLiteral("Fennowick Updates"),
        [&updater](MailStore&, QObject* context, std::function<void()> onChange) {
            QObject::connect(&updater, &UpdateChecker::showUpdateSheetChanged, context, std::move(onChange));
        },
        [&updater](const MailStore&) -> std::optional<QString> {
            if (updater.showUpdateSheet())
                return QStringLiteral("shown");
            return std::nullopt;
        },
        [&updater](
            MailStore&, QWidget* parent) -> QDialog* { return new UpdateCheckerSheet(updater, parent); },
        [&updater](MailStore&) { updater.setShowUpdateSheet(false); },
    };
}

MainWindowSheetsHost::MainWindowSheetsHost(MailStore& store, QWidget& window, QList<MainWindowSheet> sheets)
    : QObject(&window)
    , m_store(store)
    , m_window(window)
    , m_sheets(std::move(sheets))
{
    for (const MainWindowSheet& sheet : m_sheets)
        sheet.watch(m_store, this, [this] { scheduleUpdate(); });
    scheduleUpdate();
}

std::optional<qsizetype> MainWindowSheetsHost::currentIndex() const
{
    if (!m_current)
        return std::nullopt;
    return m_currentIndex;
}

void MainWindowSheetsHost::scheduleUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateScheduled = false;
            update();
        },
        Qt::QueuedConnection);
}

void MainWindowSheetsHost::update()
{
    if (m_current) {
        // The state closed the sheet or replaced its item: close it; its end brings the next one.
        if (m_sheets[m_currentIndex].presented(m_store) != m_currentIdentity)
            m_current->done(QDialog::Rejected);
        return;
    }
    for (qsizetype index = 0; index < m_sheets.size(); ++index) {
        if (const std::optional<QString> identity = m_sheets[index].presented(m_store)) {
            present(index, *identity);
            return;
        }
    }
}

void MainWindowSheetsHost::present(qsizetype index, const QString& identity)
{
    QDialog* sheet = m_sheets[index].build(m_store, &m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_current = sheet;
    m_currentIndex = index;
    m_currentIdentity = identity;
    connect(sheet, &QDialog::finished, this, [this, index, identity] { sheetClosed(index, identity); });
    sheet->open();
}

void MainWindowSheetsHost::sheetClosed(qsizetype index, const QString& identity)
{
    m_current = nullptr;
    m_currentIndex = -1;
    // Closing resets what presented the sheet, unless the state already moved on to something else.
    if (m_sheets[index].presented(m_store) == identity)
        m_sheets[index].reset(m_store);
    scheduleUpdate();
}

}  // namespace kaplo
