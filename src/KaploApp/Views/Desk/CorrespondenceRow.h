#pragma once

#include "State/MailStore.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

namespace kaplo {

class SmartDateFormatter;

// One workflow badge under a row's subject. A capsule badge is tinted with its colour; a plain one is
// secondary text without a capsule.
struct RowBadge {
    enum class Kind {
        suggestedTray,  // Reception: "→ " and the tray the message seems to belong in; pressing moves it
                        // there
        status,
        tray,
        assignee,
        shared,
        privacy,
        workspace,
        reminder,
        reference,
    };
    enum class Look { capsule, plain };

    Kind kind = Kind::status;
    QString text {};
    QString symbol {};  // none when empty
    Look look = Look::plain;
    QColor color {};  // a capsule's tint
    double fillOpacity = 0;
    int horizontalPadding = 0;
    int verticalPadding = 0;
    std::optional<QString> trayID {};  // the suggested tray

    bool operator==(const RowBadge&) const = default;
};

// The note line of a regular row: the workflow's status note, else the snippet.
struct RowNote {
    QString text {};
    bool isStatusNote = false;

    bool operator==(const RowNote&) const = default;
};

// What a list row shows, worked out once when the list loads, so that painting only draws.
struct CorrespondenceRowContent {
    QString messageID {};
    bool isUnread = false;
    QString sender {};
    std::optional<QString> amount {};
    bool hasAttachments = false;
    bool isFlagged = false;
    QString date {};
    QString subject {};
    std::optional<RowNote> note {};  // never in compact rows
    QList<RowBadge> badges {};
    bool compact = false;
    // The messages of the row's conversation in the list, when it shows conversations.
    qsizetype conversationCount = 1;

    // Sender, subject, date, and what the row shows of the message's state (unread, starred, with
    // attachments, its workflow badges), as a screen reader reads the row.
    [[nodiscard]] QString accessibleText() const;
    [[nodiscard]] const RowBadge* suggestion() const;

    bool operator==(const CorrespondenceRowContent&) const = default;
};

// The sender as lists show it: the first From name when it is not empty, else its address ("Unknown
// Sender" for a message without one).
[[nodiscard]] QString senderDisplayText(const EmailMessage& message);

// The row of `message` as the list shows it in `destination`, reading the active desk's trays,
// workspaces and members from the store.
[[nodiscard]] CorrespondenceRowContent correspondenceRowContent(const EmailMessage& message,
    const MailStore& store, const SidebarDestination& destination, bool compact,
    const SmartDateFormatter& dates);

// Where the parts of a row go inside its rectangle.
struct CorrespondenceRowGeometry {
    QRect dot;
    QRect topLine;
    QRect subject;
    QRect note;
    QRect badges;
    QList<QRect> badgeRects;  // one per badge that fits, in order
};

// Paints rows of CorrespondenceRowContent that the model gives through `contentRole`; the selection
// look is the view's own. A row without content is left to the widget the view places on it.
class CorrespondenceRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CorrespondenceRowDelegate(QObject* parent = nullptr);

    // The model's role whose value is a `const CorrespondenceRowContent*`.
    static constexpr int contentRole = Qt::UserRole + 1;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    [[nodiscard]] int rowHeight(const CorrespondenceRowContent& content, int width) const;
    [[nodiscard]] CorrespondenceRowGeometry geometry(
        const CorrespondenceRowContent& content, const QRect& rect) const;
    // The suggested-tray badge's rectangle in a row drawn in `rect`; empty when it has none.
    [[nodiscard]] QRect suggestionRect(const CorrespondenceRowContent& content, const QRect& rect) const;

private:
    [[nodiscard]] int noteLineCount(const CorrespondenceRowContent& content, int width) const;
    [[nodiscard]] int badgeHeight(const RowBadge& badge) const;
    [[nodiscard]] int badgeWidth(const RowBadge& badge) const;
    void paintTopLine(QPainter& painter, const CorrespondenceRowContent& content, const QRect& rect,
        const QColor& primary, const QColor& secondary, bool selected) const;
    void paintNote(QPainter& painter, const RowNote& note, const QRect& rect, const QColor& primary,
        const QColor& secondary) const;
    void paintBadge(QPainter& painter, const RowBadge& badge, const QRect& rect, const QColor& secondary,
        bool selected) const;

    QFont m_senderRead;
    QFont m_senderUnread;
    QFont m_subjectRead;
    QFont m_subjectUnread;
    QFont m_note;
    QFont m_caption;
    QFont m_captionSemibold;
    QFont m_caption2;
    QFont m_caption2Medium;
    // Measured once: rows are measured for every row of every reload.
    QFontMetrics m_senderMetrics;
    QFontMetrics m_subjectMetrics;
    QFontMetrics m_noteMetrics;
    QFontMetrics m_captionMetrics;
    QFontMetrics m_captionSemiboldMetrics;
    QFontMetrics m_caption2Metrics;
    QFontMetrics m_caption2MediumMetrics;
};

}  // namespace kaplo
