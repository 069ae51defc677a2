#include "Views/Composer/ComposerWindows.h"

#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"

namespace kaplo {

ComposerWindows::ComposerWindows(MailStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &MailStore::composerContextChanged, this, [this] {
        if (const std::optional<MailStore::ComposerContext>& context = m_store.composerContext())
            open(*context);
    });
}

ComposerWindows::~ComposerWindows()
{
    // The windows have no parent: they go before the store they write to.
    const QList<ComposeView*> open = windows();
    m_byDraft.clear();
    m_order.clear();
    qDeleteAll(open);
}

QList<ComposeView*> ComposerWindows::windows() const
{
    QList<ComposeView*> open;
    for (const QString& id : m_order)
        if (ComposeView* window = m_byDraft.value(id))
            open.append(window);
    return open;
}

ComposeView* ComposerWindows::open(const MailStore::ComposerContext& context)
{
    const QString id = context.id();
    ComposeView* window = m_byDraft.value(id);
    if (!window) {
        const QList<ComposeView*> before = windows();
        window = new ComposeView(m_store, context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Each new window a step down and right of the newest one open, so that none hides another.
        if (!before.isEmpty() && before.constLast()->isVisible()) {
            constexpr int step = 28;
            window->move(before.constLast()->pos() + QPoint(step, step));
        }
        m_byDraft.insert(id, window);
        m_order.append(id);
        // A closed window is gone at once, though deleted later: asking for its draft again opens a
        // new one.
        connect(window, &QDialog::finished, this, [this, id, window] { forget(id, window); });
        connect(window, &QObject::destroyed, this, [this, id, window] { forget(id, window); });
        Q_EMIT windowsChanged();
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ComposerWindows::forget(const QString& id, const ComposeView* window)
{
    // A window being destroyed reads as null; another window may have the draft by now.
    const auto entry = m_byDraft.constFind(id);
    if (entry == m_byDraft.cend() || (*entry && entry->data() != window))
        return;
    m_byDraft.erase(entry);
    m_order.removeOne(id);
    Q_EMIT windowsChanged();
}

void ComposerWindows::closeAll()
{
    // Saved now: the windows are deleted later, maybe after the event loop has ended.
    for (ComposeView* window : windows()) {
        window->model().flushPendingSave();
        window->close();
    }
}

}  // namespace kaplo
