#pragma once

#include "State/MailStore.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace kaplo {

class BrandSection;
class Confirmations;
class DetailsSection;
class FileDialogs;
class SignatureEditor;
class SignaturePreviewCard;
class TemplatePicker;

// One of the named accent colours the studio offers.
struct SignatureColorPreset {
    QString name;
    QString hex;  // "#" and six upper-case hexadecimal digits
};

// What the banner at the top of the editor says about who governs a signature.
struct SignatureGovernance {
    bool managed = false;  // the team's administrators control it
    QString symbolName;
    QString title;
    QString message;
};

// The colour as "#" and six upper-case hexadecimal digits; none for an invalid colour.
[[nodiscard]] std::optional<QString> hexString(const QColor& color);

// The signature studio's state, without widgets: the selection, the working copy `draft` that the editor
// changes, the accent colour of the colour well, the changed mark and the signature awaiting its delete
// confirmation. Everything is stored through the store's saveSignature and deleteSignature; the draft
// is a copy that changes of the store's lists never touch. Main thread only.
class SignatureStudioModel final : public QObject {
    Q_OBJECT
public:
    explicit SignatureStudioModel(MailStore& store, QObject* parent = nullptr);

    // "Fennowick Blue", "Emerald", "Royal Indigo", "Crimson", "Amber", "Ink Slate".
    [[nodiscard]] static const QList<SignatureColorPreset>& colorPresets();

    [[nodiscard]] MailStore& store() const { return m_store; }
    [[nodiscard]] const std::optional<QString>& selectedSignatureID() const { return m_selectedSignatureID; }
    [[nodiscard]] const std::optional<EmailSignature>& draft() const { return m_draft; }
    [[nodiscard]] QColor accentColor() const { return m_accentColor; }
    [[nodiscard]] bool isDirty() const { return m_isDirty; }
    [[nodiscard]] const std::optional<EmailSignature>& pendingDeletion() const { return m_pendingDeletion; }

    // The store's signatures without an account (desk defaults) and with one (per-address footers), in
    // the store's order, of every desk and account.
    [[nodiscard]] QList<EmailSignature> deskSignatures() const;
    [[nodiscard]] QList<EmailSignature> accountSignatures() const;

    // Makes the signature the selection and a clean draft; the colour well takes its accent colour.
    void selectSignature(const EmailSignature& signature);
    // A choice in the list: none (a deselection) and an id the store does not hold change nothing.
    void selectFromList(const std::optional<QString>& signatureID);
    // When the studio comes on screen with nothing selected: the newest signature, if any.
    void selectFirstSignature();

    // Builds a new signature for the desk, or for the account when given, saves it and then selects it.
    QCoro::Task<> createSignature(Desk desk, std::optional<IMAPAccount> account);
    // The desk a per-address signature of the account is made for: the account's, else the active one.
    [[nodiscard]] Desk deskForAccount(const IMAPAccount& account) const;
    // A row's scope line: the account's address, else "<desk> Default", else "Desk Default".
    [[nodiscard]] QString scopeSummary(const EmailSignature& signature) const;
    [[nodiscard]] SignatureGovernance governance(const EmailSignature& signature) const;

    // The draft is shared and the signed-in team member is no administrator: nothing may change it.
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] bool canSave() const;
    // The draft holds edits that neither its stored copy nor any save has: leaving it would lose them.
    [[nodiscard]] bool hasUnsavedChanges() const;

    // The one way the editor changes the draft; every write marks it changed, even an equal one.
    void setDraft(const EmailSignature& draft);
    // The colour well's value. A new value is written into the draft's accent unless the two already
    // name the same colour.
    void setAccentColor(const QColor& color);
    // A preset swatch: the preset's hex into the draft, then into the colour well.
    void choosePreset(const SignatureColorPreset& preset);
    // The scope picker: an account moves the draft to the account's desk; none makes it the desk default.
    void chooseScope(const std::optional<QUuid>& accountID);
    // The scope picker's entries: the desk default first, then every account's address.
    [[nodiscard]] QList<std::pair<QString, std::optional<QUuid>>> scopeOptions() const;

    // Stores the draft as it is now. The changed mark clears only when the store kept it and the draft
    // has not changed since.
    QCoro::Task<> save();
    // Delete asks first: the draft, edits included, awaits confirmation.
    void requestDeletion();
    void cancelDeletion();
    // Deletes the signature awaiting confirmation; when that removed the selected one from the store,
    // the newest remaining signature is selected, or nothing.
    QCoro::Task<> confirmDeletion();

Q_SIGNALS:
    // The selection, the draft, the changed mark, the colour well or the pending deletion changed.
    void stateChanged();
    // A save of the draft has ended, stored or not.
    void saveEnded(bool stored);
    // A creation or deletion has ended.
    void creationEnded();
    void deletionEnded();

private:
    void applyAccentColorRule();
    [[nodiscard]] std::optional<EmailSignature> storedSignature(const QString& id) const;

    MailStore& m_store;
    std::optional<QString> m_selectedSignatureID;
    std::optional<EmailSignature> m_draft;
    QColor m_accentColor;
    bool m_isDirty = false;
    std::optional<EmailSignature> m_pendingDeletion;
};

// The color well's question, so that tests can answer it without a dialog.
class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    // The chosen colour, none when cancelled.
    [[nodiscard]] virtual std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) = 0;
};

class DesktopColorPicker final : public ColorPicker {
public:
    [[nodiscard]] std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) override;
};

// The settings window's "Signatures" tab: a 230 points wide sidebar listing every signature in two
// groups with a "New" menu, and the editor of the selected signature (or the studio's empty state).
// Unsaved edits are never dropped without the user's word.
class SignaturesSettingsView final : public QWidget {
    Q_OBJECT
public:
    SignaturesSettingsView(MailStore& store, Confirmations& confirmations, FileDialogs& fileDialogs,
        std::shared_ptr<ColorPicker> colorPicker = {}, QWidget* parent = nullptr);
    ~SignaturesSettingsView() override;

    [[nodiscard]] SignatureStudioModel& model() const { return *m_model; }
    [[nodiscard]] QListWidget& list() const { return *m_list; }
    [[nodiscard]] QToolButton& newButton() const { return *m_newButton; }
    [[nodiscard]] QMenu& newMenu() const { return *m_newMenu; }
    [[nodiscard]] QPushButton& createButton() const { return *m_createButton; }
    [[nodiscard]] QMenu& createMenu() const { return *m_createMenu; }
    // Whether each pane shows its empty state.
    [[nodiscard]] bool showsEmptyList() const;
    [[nodiscard]] bool showsEmptyEditor() const;
    // None while the editor area shows its empty state.
    [[nodiscard]] SignatureEditor* editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* buildSidebar();
    [[nodiscard]] QWidget* buildEditorArea();
    void fillNewMenu();
    void fillCreateMenu();
    void refreshList();
    void refreshEditorArea();
    void listSelectionChanged();
    void markListSelection();
    // Asks before unsaved edits are dropped; true when they may go.
    [[nodiscard]] bool mayLeaveDraft();
    void create(const Desk& desk, const std::optional<IMAPAccount>& account);
    void deleteDraft();

    SignatureStudioModel* m_model;
    Confirmations& m_confirmations;
    FileDialogs& m_fileDialogs;
    std::shared_ptr<ColorPicker> m_colorPicker;

    QToolButton* m_newButton = nullptr;
    QMenu* m_newMenu = nullptr;
    QStackedWidget* m_sidebarContent = nullptr;
    QListWidget* m_list = nullptr;
    QStackedWidget* m_editorArea = nullptr;
    QPushButton* m_createButton = nullptr;
    QMenu* m_createMenu = nullptr;
    QScrollArea* m_editorScroll = nullptr;
    QPointer<SignatureEditor> m_editor;
    bool m_updatingList = false;
};

// The editor of the draft: the governance banner, the header bar with the name, the scope, Delete and
// Save, and the sections below it. The whole column is disabled while the draft is locked.
class SignatureEditor final : public QWidget {
    Q_OBJECT
public:
    SignatureEditor(SignatureStudioModel& model, FileDialogs& fileDialogs,
        std::shared_ptr<ColorPicker> colorPicker, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& bannerTitle() const { return *m_bannerTitle; }
    [[nodiscard]] QLineEdit& nameField() const { return *m_name; }
    [[nodiscard]] QComboBox& scopePicker() const { return *m_scope; }
    [[nodiscard]] QPushButton& deleteButton() const { return *m_delete; }
    [[nodiscard]] QPushButton& saveButton() const { return *m_save; }
    // The column under the banner, which the lock disables.
    [[nodiscard]] QWidget& column() const { return *m_column; }
    [[nodiscard]] SignaturePreviewCard& preview() const { return *m_preview; }
    [[nodiscard]] TemplatePicker& templates() const { return *m_templates; }
    [[nodiscard]] BrandSection& brand() const { return *m_brand; }
    [[nodiscard]] DetailsSection& details() const { return *m_details; }

Q_SIGNALS:
    void deleteRequested();

private:
    void refresh();
    void refreshScopeOptions();

    SignatureStudioModel& m_model;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerSymbol = nullptr;
    QLabel* m_bannerTitle = nullptr;
    QLabel* m_bannerMessage = nullptr;
    QWidget* m_column = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_scope = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    SignaturePreviewCard* m_preview = nullptr;
    TemplatePicker* m_templates = nullptr;
    BrandSection* m_brand = nullptr;
    DetailsSection* m_details = nullptr;
};

}  // namespace kaplo
