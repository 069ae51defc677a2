#pragma once

#include "State/MailStore.h"
#include "Views/Desk/CorrespondenceRow.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

namespace kaplo {

class SmartDateFormatter;

// What a message row carries when it is dragged: the message's identifier.
inline constexpr const char* messageIDMimeType = "application/x-fennowick-message-id";

// The rows of the message list: one per message of `MailStore::messages`, in that order and keyed by
// message identifier, then the "Load Older Mail" row while Reception has older inbox mail and no search
// runs. Each row's content is worked out when the list changes, never while painting. A change that
// keeps the same messages in the same order updates the rows in place (the view keeps its scroll
// position and selection); any other change resets the model.
//
// Main thread only; follows the store's change signals.
class MessageListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        contentRole = CorrespondenceRowDelegate::contentRole,  // const CorrespondenceRowContent*
        messageIDRole,  // QString; empty for the "Load Older Mail" row
        isLoadOlderRole,  // bool
    };

    MessageListModel(MailStore& store, const SmartDateFormatter& dates, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    // The first message row's identifier, for a drop on a folder.
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    [[nodiscard]] int messageCount() const { return static_cast<int>(m_messages.size()); }
    [[nodiscard]] bool showsLoadOlderRow() const { return m_showsLoadOlder; }
    // What the list's last row offers: "Load Older Mail" without a search, "Search on Server" with one.
    [[nodiscard]] QString footerText() const;
    [[nodiscard]] std::optional<int> row(const QString& messageID) const;
    [[nodiscard]] const EmailMessage& message(int row) const { return m_messages[row]; }
    [[nodiscard]] const CorrespondenceRowContent& content(int row) const { return m_contents[row]; }

    // Reads the store's rows again.
    void reload();

    // The row that has just taken the keyboard: a screen reader reads its name after the focus moved,
    // when opening it may already have marked it read, so the row is named as it was when it took the
    // keyboard ("unread") until another row takes it. What the rows show is unchanged.
    void setFocusedRow(const QString& messageID);

private:
    [[nodiscard]] bool wantsLoadOlderRow() const;

    MailStore& m_store;
    const SmartDateFormatter& m_dates;
    QList<EmailMessage> m_messages;
    QList<CorrespondenceRowContent> m_contents;
    QHash<QString, int> m_rowByID;
    bool m_showsLoadOlder = false;
    // The row that last took the keyboard, and the same while it was unread when it took it.
    QString m_focusedID;
    QString m_focusedUnreadID;
};

}  // namespace kaplo
