#pragma once

#include "Models/DeskModels.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kaplo {

class MailStore;

// One icon of the picker: the symbol on a 40 by 34 rounded tile, filled with the chosen colour at
// 18 % and outlined in it while marked.
class PickerIconTile final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PickerIconTile(const QString& iconName, QWidget* parent = nullptr);

    [[nodiscard]] const QString& iconName() const { return m_iconName; }
    [[nodiscard]] bool isMarked() const { return isChecked(); }
    void setMarked(bool marked, const QColor& color);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click chooses; the picker marks the choice.
    void nextCheckState() override { }

private:
    QString m_iconName;
    QColor m_color;
};

// One colour of the picker: a 24 px circle, ringed in white while it is the chosen colour.
class PickerColorSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PickerColorSwatch(const QString& colorHex, QWidget* parent = nullptr);

    [[nodiscard]] const QString& colorHex() const { return m_colorHex; }
    [[nodiscard]] bool isMarked() const { return isChecked(); }
    void setMarked(bool marked);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override { }

private:
    QString m_colorHex;
};

// The icon grid (five to a row) and the colour row of the desk, tray and workspace sheets. A tile or
// swatch is marked when its text equals the choice exactly (the case of a colour counts); a choice
// that no entry shows is kept until the user taps one. The marked tile takes the chosen colour.
class IconAndColorPicker final : public QWidget {
    Q_OBJECT
public:
    IconAndColorPicker(const QStringList& icons, const QStringList& colors, const QString& selectedIcon,
        const QString& selectedColor, QWidget* parent = nullptr);

    [[nodiscard]] const QString& selectedIcon() const { return m_selectedIcon; }
    [[nodiscard]] const QString& selectedColor() const { return m_selectedColor; }
    [[nodiscard]] const QList<PickerIconTile*>& iconTiles() const { return m_tiles; }
    [[nodiscard]] const QList<PickerColorSwatch*>& colorSwatches() const { return m_swatches; }

Q_SIGNALS:
    void iconChosen(const QString& iconName);
    void colorChosen(const QString& colorHex);

private:
    void showChoice();

    QString m_selectedIcon;
    QString m_selectedColor;
    QList<PickerIconTile*> m_tiles;
    QList<PickerColorSwatch*> m_swatches;
};

// What one kind of sheet shows, per mode.
struct NamedItemSheetTexts {
    QString title;
    QString explanation;
    QString nameLabel;
    QString namePrompt;
    QString saveTitle;
    int width = 0;  // the sheet's width, widened when a text needs more
    QStringList icons;
    QStringList colors;
};

// The frame the desk, tray and workspace sheets share: title, explanation, name field, the picker,
// then "Cancel" (Escape) and the save button (the default, disabled while the trimmed name is empty).
// Saving hands the typed values to the store's action, awaits it and closes whatever its outcome: the
// action reports its own failures in the window's error banner.
class NamedItemSheet : public QDialog {
    Q_OBJECT
public:
    [[nodiscard]] QLineEdit& nameField() const { return *m_name; }
    [[nodiscard]] IconAndColorPicker& picker() const { return *m_picker; }
    [[nodiscard]] QPushButton& saveButton() const { return *m_save; }
    [[nodiscard]] QPushButton& cancelButton() const { return *m_cancel; }
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] QString nameLabel() const;

    // Saves as the save button does; nothing while the trimmed name is empty or a save runs.
    void save();

Q_SIGNALS:
    // The store's action has ended, successful or not; the sheet closes now.
    void saved();

protected:
    NamedItemSheet(MailStore& store, const NamedItemSheetTexts& texts, const QString& name,
        const QString& icon, const QString& color, QWidget* parent);

    // Adds a row between the name field and the picker.
    void addOptionRow(QWidget* row);
    // For a record the user may not change (MailStore::canEdit): says so under the explanation and
    // leaves only "Cancel".
    void refuseChanges();
    // The store's action for the typed name (as typed) and the chosen icon and colour.
    virtual QCoro::Task<> storeValues(QString name, QString icon, QString color) = 0;

    MailStore& m_store;

private:
    QCoro::Task<> runSave();
    void showSaveEnabled();

    QLineEdit* m_name = nullptr;
    IconAndColorPicker* m_picker = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QVBoxLayout* m_rows = nullptr;
    int m_optionRowIndex = 0;
    bool m_saving = false;
    bool m_refused = false;
};

// Creates a desk, or edits one (its identifier and sort order stay; no trays are added).
class AddDeskSheet final : public NamedItemSheet {
    Q_OBJECT
public:
    AddDeskSheet(MailStore& store, std::optional<Desk> editingDesk, QWidget* parent = nullptr);

    [[nodiscard]] static const QStringList& icons();
    [[nodiscard]] QCheckBox& sharedToggle() const { return *m_shared; }

protected:
    QCoro::Task<> storeValues(QString name, QString icon, QString color) override;

private:
    std::optional<Desk> m_editingDesk;
    QCheckBox* m_shared = nullptr;
};

// Adds a custom tray to the active desk, or edits a tray.
class AddTraySheet final : public NamedItemSheet {
    Q_OBJECT
public:
    AddTraySheet(MailStore& store, std::optional<DeskTray> editingTray, QWidget* parent = nullptr);

    [[nodiscard]] static const QStringList& icons();

protected:
    QCoro::Task<> storeValues(QString name, QString icon, QString color) override;

private:
    std::optional<DeskTray> m_editingTray;
};

// Adds a business workspace, or edits one.
class AddWorkspaceSheet final : public NamedItemSheet {
    Q_OBJECT
public:
    AddWorkspaceSheet(
        MailStore& store, std::optional<BusinessWorkspace> editingWorkspace, QWidget* parent = nullptr);

    [[nodiscard]] static const QStringList& icons();

protected:
    QCoro::Task<> storeValues(QString name, QString icon, QString color) override;

private:
    std::optional<BusinessWorkspace> m_editingWorkspace;
};

// The colours of desks and trays; workspaces offer the first six.
[[nodiscard]] const QStringList& deskAndTrayColors();
[[nodiscard]] const QStringList& workspaceColors();

}  // namespace kaplo
