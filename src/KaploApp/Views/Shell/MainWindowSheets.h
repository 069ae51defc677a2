#pragma once

#include "State/MailStore.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kaplo {

class UpdateChecker;

// One sheet of the main window: what presents it, what it shows and how closing it resets the state.
struct MainWindowSheet {
    QString title;
    // Calls `changed` whenever the flag or the item that presents the sheet may have changed.
    std::function<void(MailStore& store, QObject* context, std::function<void()> changed)> watch;
    // The identity of what the sheet should show now (an item's identifier, any text for a flag);
    // none while it should be closed.
    std::function<std::optional<QString>(const MailStore& store)> presented;
    // Builds the sheet from the flag's or item's value at presentation; an item sheet gets a copy.
    std::function<QDialog*(MailStore& store, QWidget* parent)> build;
    // Sets the flag back to false or the item to none.
    std::function<void(MailStore& store)> reset;
};

// The sheets of the main window in presentation order: the one earliest in the list whose flag or
// item is set shows; the others wait until it closes.
[[nodiscard]] QList<MainWindowSheet> mainWindowSheets();

// The update sheet over `updater` (the application passes the shared checker): shown while its
// `showUpdateSheet` is true; closing it writes false back.
[[nodiscard]] MainWindowSheet updateCheckerSheet(UpdateChecker& updater);

// Presents the sheets over the main window, one at a time, as window-modal dialogs, and resets the
// flag or item of the sheet that closes. A flag or item reset from elsewhere closes its sheet; an item
// replaced by another one (another identity) closes the sheet and presents it anew.
class MainWindowSheetsHost final : public QObject {
    Q_OBJECT
public:
    MainWindowSheetsHost(MailStore& store, QWidget& window, QList<MainWindowSheet> sheets);

    // The sheet on screen and its position in the list; none when no sheet shows.
    [[nodiscard]] QDialog* currentSheet() const { return m_current; }
    [[nodiscard]] std::optional<qsizetype> currentIndex() const;

private:
    // Re-evaluates once the current event is handled, however many changes arrive before that.
    void scheduleUpdate();
    void update();
    void present(qsizetype index, const QString& identity);
    void sheetClosed(qsizetype index, const QString& identity);

    MailStore& m_store;
    QWidget& m_window;
    QList<MainWindowSheet> m_sheets;
    QPointer<QDialog> m_current;
    qsizetype m_currentIndex = -1;
    QString m_currentIdentity;
    bool m_updateScheduled = false;
};

}  // namespace kaplo
