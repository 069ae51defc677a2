#pragma once

#include "State/MailStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kaplo {

class ComposeView;

// The open compose windows. Each is a window of its own beside the main window, which stays usable
// while the user writes; each asking for a composer (the store's `composerContext`) opens one, or
// brings up the window already open for that draft. A window ends when closed; those still open when
// this goes are closed with it, each saving its draft.
class ComposerWindows final : public QObject {
    Q_OBJECT
public:
    ComposerWindows(MailStore& store, QObject* parent = nullptr);
    ~ComposerWindows() override;

    // The open windows, oldest first.
    [[nodiscard]] QList<ComposeView*> windows() const;
    // Opens the window for `context`, or raises the one open for its draft; returns it.
    ComposeView* open(const MailStore::ComposerContext& context);
    // Closes every window; each saves its draft as it goes.
    void closeAll();

Q_SIGNALS:
    // A window opened or closed.
    void windowsChanged();

private:
    void forget(const QString& id, const ComposeView* window);

    MailStore& m_store;
    // By draft identifier, and their order of opening.
    QHash<QString, QPointer<ComposeView>> m_byDraft;
    QList<QString> m_order;
};

}  // namespace kaplo
