#pragma once

#include "Views/Look/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kaplo {

// The small widgets the settings tabs share, and the dialogs they ask through.

// `text` as a widget label shows it: every "&" doubled, so that a name such as "Desks & Team" keeps its
// ampersand instead of underlining the next letter as a shortcut.
[[nodiscard]] QString uiText(QString text);

// A label that shows `text` exactly as typed: no rich text, no links, no shortcut letter.
[[nodiscard]] QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
// The same in a text style and colour of the theme.
[[nodiscard]] QLabel* plainLabel(const QString& text, QFont font, QColor color, QWidget* parent = nullptr);

// A row's symbol, 16 by 16, in `color`; an unknown symbol name shows the symbol table's neutral square.
[[nodiscard]] QLabel* settingsSymbol(
    const QString& symbolName, const QColor& color, QWidget* parent = nullptr);
// The placeholders of the team sign-in forms (settings and welcome sheet): where a team server is
// typed, an example address; where an invite code is, a code shaped as the team server makes them.
[[nodiscard]] QString teamServerPlaceholder();
[[nodiscard]] QString inviteCodePlaceholder();

// In place of a row's edit and delete buttons when the user may not change the record: a lock whose
// tool tip and spoken name say why.
[[nodiscard]] QLabel* adminManagedLock(QWidget* parent = nullptr);
// A borderless button that shows only a symbol in the secondary colour; `accessibleName` is what a
// screen reader says and the tool tip.
[[nodiscard]] QToolButton* borderlessSymbolButton(
    const QString& symbolName, const QString& accessibleName, QWidget* parent = nullptr);
// A column's header row: the title in the headline font, a flexible space and an add button that shows
// only "plus". The button is returned through `addButton`.
[[nodiscard]] QHBoxLayout* settingsColumnHeader(
    QLabel* title, const QString& addAccessibleName, QPushButton*& addButton, QWidget* parent);

// A collapsible group: a title with a disclosure arrow over its content, collapsed at first. The title
// is a button, so the keyboard reaches it and Space opens or closes it.
class DisclosureSection final : public QWidget {
    Q_OBJECT
public:
    explicit DisclosureSection(const QString& title, QWidget* parent = nullptr);

    // The content's layout; widgets added here show while the section is open.
    [[nodiscard]] QVBoxLayout& contentLayout() const { return *m_contentLayout; }
    [[nodiscard]] QToolButton& toggle() const { return *m_toggle; }
    [[nodiscard]] bool isExpanded() const;
    void setExpanded(bool expanded);

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QToolButton* m_toggle;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};

// A short text on a filled capsule, such as an account's sign-in method or "Shared".
class CapsuleBadge final : public QLabel {
    Q_OBJECT
public:
    CapsuleBadge(const QString& text, QColor textColor, QColor fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor m_fill;
};

// A borderless button whose text reads as a link in the accent colour.
class LinkButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What a list shows when it has nothing: a symbol, a title, a description and, when given, one
// prominent action.
class EmptyState final : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& symbolName, const QString& title, const QString& description,
        const QString& actionTitle = {}, QWidget* parent = nullptr);

    // None without an action.
    [[nodiscard]] QAbstractButton* actionButton() const { return m_action; }

Q_SIGNALS:
    void actionTriggered();

private:
    QAbstractButton* m_action = nullptr;
};

// The file panels the settings window shows. The desktop's own by default; tests answer them without a
// modal loop.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file the user chose to save to, none when cancelled. `filter` as QFileDialog reads it.
    virtual std::optional<QString> saveFileName(
        QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter)
        = 0;
    // The file the user chose to open, none when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& filter)
        = 0;
};

// What a confirmation asks: its title, its message and the text of the action it confirms.
struct ConfirmationRequest {
    QString title;
    QString message;
    QString confirmTitle;
    bool isDestructive = false;
};

// The confirmation dialogs of the settings window, with their action and "Cancel".
class Confirmations {
public:
    virtual ~Confirmations() = default;
    // True when the user chose the action; "Cancel" and closing the dialog give false.
    virtual bool confirm(QWidget* parent, const ConfirmationRequest& request) = 0;
};

// The desktop's file panels and message boxes.
class DesktopFileDialogs final : public FileDialogs {
public:
    std::optional<QString> saveFileName(
        QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter) override;
    std::optional<QString> openFileName(
        QWidget* parent, const QString& title, const QString& filter) override;
};

class DesktopConfirmations final : public Confirmations {
public:
    bool confirm(QWidget* parent, const ConfirmationRequest& request) override;
};

}  // namespace kaplo
