#pragma once

#include "Models/MessageModels.h"

#include <QToolButton>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kaplo {

class LineLimitedLabel;
class MailStore;

// The strips of the reader that place the selected message on the desk: the Reception routing bar,
// the desk properties bar and the Filing Cabinet bar (one of the three shows, by the message's
// environment), and the desk note strip under them. Each is built for the message as it is; the
// reader builds it anew when the message changes. Every control hands the store a copy of that
// message and returns at once: the store applies the control's own fields to the newest record, and
// shows a failure in its banner.

// The part of an address from its first "@" on, the "@" included; none without an "@".
[[nodiscard]] std::optional<QString> senderDomain(const QString& address);

// "Always Route…": a rule for the sender, or the sender's whole domain, to a tray or the cabinet.
class RulePickerButton final : public QToolButton {
    Q_OBJECT
public:
    RulePickerButton(MailStore& store, EmailMessage message, QWidget* parent = nullptr);
};

// Routes a Reception message to a tray of the active desk, teaches a rule or files it.
class ReceptionRoutingBar final : public QWidget {
    Q_OBJECT
public:
    ReceptionRoutingBar(MailStore& store, EmailMessage message, QWidget* parent = nullptr);
};

// The desk properties of a desk message, each changed in place: tray, status and deferral,
// workspace, sharing and assignee, note, amount and reference, a rule, filing.
class DeskPropertiesBar final : public QWidget {
    Q_OBJECT
public:
    DeskPropertiesBar(MailStore& store, EmailMessage message, QWidget* parent = nullptr);

    // "Deferred · " and the reminder's short date while deferred with a reminder, else "Defer".
    [[nodiscard]] static QString deferButtonLabel(const CorrespondenceWorkflow& workflow);

    [[nodiscard]] QPushButton& deferButton() const { return *m_defer; }
    [[nodiscard]] QPushButton& detailsButton() const { return *m_details; }

Q_SIGNALS:
    void deferRequested();
    void detailsRequested();
    void deskNoteToggled();

private:
    QWidget* buildTrayMenu();
    QWidget* buildStatusGroup();
    QWidget* buildWorkspaceMenu();
    QWidget* buildSharingMenu();

    MailStore& m_store;
    const EmailMessage m_message;
    QPushButton* m_defer = nullptr;
    QPushButton* m_details = nullptr;
};

// A filed message: where it came from, and the ways back to Reception or onto the desk.
class CabinetBar final : public QWidget {
    Q_OBJECT
public:
    CabinetBar(MailStore& store, EmailMessage message, QWidget* parent = nullptr);

    // "Filed in Cabinet · Originally in <tray>", or "Filed in Cabinet" when no tray answers.
    [[nodiscard]] static QString filedText(const MailStore& store, const CorrespondenceWorkflow& workflow);
};

// The message's internal desk note, read (two lines at most, "Edit", clear) or edited in place
// (Return or "Save" saves, "Cancel" leaves the stored note alone).
class DeskNoteStrip final : public QWidget {
    Q_OBJECT
public:
    explicit DeskNoteStrip(MailStore& store, QWidget* parent = nullptr);

    // The message the strip is for; another message closes the editor.
    void setMessage(const EmailMessage& message);
    // Opens the editor with the stored note ("Edit", the reader's menu).
    void startEditing();
    // The desk bar's note button: opens the editor with the stored note, or closes it.
    void toggleEditing();
    [[nodiscard]] bool isEditing() const { return m_editing; }
    // Shown while editing or while the message has a note (of spaces too).
    [[nodiscard]] bool wantsToShow() const;

    [[nodiscard]] LineLimitedLabel& noteLabel() const { return *m_noteText; }
    [[nodiscard]] QLineEdit& editor() const { return *m_editor; }

Q_SIGNALS:
    // Whether the strip wants to show may have changed.
    void stateChanged();

private:
    void setEditing(bool editing);
    void save();
    void showNote();

    MailStore& m_store;
    std::optional<EmailMessage> m_message;
    bool m_editing = false;
    QStackedWidget* m_modes = nullptr;
    LineLimitedLabel* m_noteText = nullptr;
    QLineEdit* m_editor = nullptr;
};

}  // namespace kaplo
