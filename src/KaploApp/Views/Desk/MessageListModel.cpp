#include "Views/Desk/MessageListModel.h"

#include "Views/Look/SmartDateFormatter.h"

#include <QMimeData>

namespace kaplo {

MessageListModel::MessageListModel(MailStore& store, const SmartDateFormatter& dates, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_dates(dates)
{
    // Everything a row reads: the rows themselves, the destination, the desk's trays, workspaces and
    // members, the compact preference; and what decides the "Load Older Mail" row.
    for (const auto changed : { &MailStore::messagesChanged, &MailStore::destinationChanged,
             &MailStore::traysChanged, &MailStore::workspacesChanged, &MailStore::desksChanged,
             &MailStore::activeDeskIDChanged, &MailStore::deskMembersChanged, &MailStore::compactRowsChanged,
             &MailStore::hasOlderInInboxChanged, &MailStore::searchTextChanged,
             &MailStore::searchSourceChanged })
        connect(&m_store, changed, this, &MessageListModel::reload);
    reload();
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return messageCount() + (m_showsLoadOlder ? 1 : 0);
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool isLoadOlder = index.row() == messageCount();
    switch (role) {
    case isLoadOlderRole:
        return isLoadOlder;
    case messageIDRole:
        return isLoadOlder ? QString() : m_contents[index.row()].messageID;
    case contentRole:
        return isLoadOlder ? QVariant() : QVariant::fromValue(&m_contents[index.row()]);
    case Qt::DisplayRole:
        return isLoadOlder ? footerText() : m_contents[index.row()].accessibleText();
    case Qt::AccessibleTextRole: {
        if (isLoadOlder)
            return footerText();
        CorrespondenceRowContent spoken = m_contents[index.row()];
        spoken.isUnread = spoken.isUnread || spoken.messageID == m_focusedUnreadID;
        return spoken.accessibleText();
    }
    default:
        return {};
    }
}

Qt::ItemFlags MessageListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() == messageCount())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList MessageListModel::mimeTypes() const
{
    return { QString::fromLatin1(messageIDMimeType) };
}

QMimeData* MessageListModel::mimeData(const QModelIndexList& indexes) const
{
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < messageCount()) {
            auto* data = new QMimeData;
            data->setData(QString::fromLatin1(messageIDMimeType), m_messages[index.row()].id().toUtf8());
            return data;
        }
    }
    return nullptr;
}

void MessageListModel::setFocusedRow(const QString& messageID)
{
    // The list takes its current row back after each reload: that is no new arrival at the row.
    if (messageID.isEmpty() || messageID == m_focusedID)
        return;
    m_focusedID = messageID;
    const std::optional<int> focused = row(messageID);
    m_focusedUnreadID = focused && m_contents[*focused].isUnread ? messageID : QString();
}

std::optional<int> MessageListModel::row(const QString& messageID) const
{
    const auto found = m_rowByID.constFind(messageID);
    if (found == m_rowByID.cend())
        return std::nullopt;
    return *found;
}

bool MessageListModel::wantsLoadOlderRow() const
{
    if (!m_store.searchText().trimmed().isEmpty())
        return m_store.searchSource() == MailStore::SearchSource::cache;
    return m_store.destination() == SidebarDestination::reception() && m_store.hasOlderInInbox();
}

QString MessageListModel::footerText() const
{
    return m_store.searchText().trimmed().isEmpty() ? tr("Load Older Mail") : tr("Search on Server");
}

void MessageListModel::reload()
{
    const QList<EmailMessage>& messages = m_store.messages();
    const SidebarDestination destination = m_store.destination();
    const bool compact = m_store.compactRows();
    QList<CorrespondenceRowContent> contents;
    contents.reserve(messages.size());
    for (const EmailMessage& message : messages)
        contents.append(correspondenceRowContent(message, m_store, destination, compact, m_dates));

    const bool showsLoadOlder = wantsLoadOlderRow();
    const bool sameRows = showsLoadOlder == m_showsLoadOlder && messages.size() == m_messages.size()
        && std::equal(messages.cbegin(), messages.cend(), m_messages.cbegin(),
            [](const EmailMessage& a, const EmailMessage& b) { return a.id() == b.id(); });
    if (sameRows) {
        // The same rows in the same order: the view keeps its scroll position, and only the rows whose
        // content changed repaint; a change of a row's height lays the list out again.
        QList<int> changedRows;
        bool heightMayChange = false;
        for (int row = 0; row < messageCount(); ++row) {
            const CorrespondenceRowContent& before = m_contents[row];
            const CorrespondenceRowContent& after = contents[row];
            if (before == after)
                continue;
            changedRows.append(row);
            heightMayChange = heightMayChange || before.note != after.note
                || before.badges.isEmpty() != after.badges.isEmpty() || before.compact != after.compact;
        }
        if (heightMayChange)
            Q_EMIT layoutAboutToBeChanged();
        m_messages = messages;
        m_contents = std::move(contents);
        if (heightMayChange)
            Q_EMIT layoutChanged();
        for (const int row : std::as_const(changedRows))
            Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    beginResetModel();
    m_messages = messages;
    m_contents = std::move(contents);
    m_showsLoadOlder = showsLoadOlder;
    m_rowByID.clear();
    m_rowByID.reserve(m_messages.size());
    for (int row = 0; row < messageCount(); ++row)
        m_rowByID.insert(m_contents[row].messageID, row);
    endResetModel();
}

}  // namespace kaplo
