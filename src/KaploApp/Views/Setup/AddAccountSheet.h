#pragma once

#include "Views/Setup/AccountSheetModel.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kaplo {

// The four-letter Zoho logo: tilted, slightly overlapping coloured tiles.
class ZohoLogoBadge final : public QWidget {
    Q_OBJECT
public:
    struct Tile {
        QString letter;
        QColor color;
        double angle;  // degrees
    };

    explicit ZohoLogoBadge(QWidget* parent = nullptr);

    [[nodiscard]] static QList<Tile> tiles();
    // Paints the row of tiles centred on `center`.
    static void paint(QPainter& painter, const QPointF& center);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One provider of the account sheet: its icon, title and subtitle on a rounded face, tinted with the
// accent colour while it is the chosen provider (checked).
class ProviderTile final : public QAbstractButton {
    Q_OBJECT
public:
    ProviderTile(AccountSetupMode mode, QString subtitle, QWidget* parent = nullptr);

    [[nodiscard]] AccountSetupMode mode() const { return m_mode; }
    [[nodiscard]] const QString& subtitle() const { return m_subtitle; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintIcon(QPainter& painter, const QRectF& frame) const;

    AccountSetupMode m_mode;
    QString m_subtitle;
};

// The sheet in which the user connects a mail account or edits a stored one: provider tiles (adding
// only), the "Account", "Desk Routing" and server sections, the status line of the last test or save,
// and "Test Connection", "Cancel" (Escape) and the primary button (Return). Its state and actions are
// the model's; it closes itself after a successful save. Main thread only.
class AddAccountSheet final : public QDialog {
    Q_OBJECT
public:
    AddAccountSheet(MailStore& store, std::optional<IMAPAccount> editingAccount, QWidget* parent = nullptr);

    [[nodiscard]] AccountSheetModel& model() const { return *m_model; }

private:
    void buildHeader(QLayout& column);
    void buildProviderTiles(QLayout& column);
    QWidget* buildForm();
    void buildAccountSection(QLayout& form);
    void buildDeskRoutingSection(QLayout& form);
    void buildServerSections(QLayout& form);
    void buildStatusLine(QLayout& column);
    // While a browser sign-in waits: what the user does next, the address when no browser opened, Copy
    // and Cancel Sign-In.
    void buildSignInWait(QLayout& column);
    void buildButtonRow(QLayout& column);
    // Shows the model: field texts (only where they differ, so typing keeps its cursor), which rows and
    // sections show, the buttons' state and the status line.
    void refresh();
    void refreshDesks();
    void refreshSignInWait();
    // The control the user started a test or a save from, to have the focus back when it ends.
    void rememberFocus();
    void restoreFocus();

    AccountSheetModel* m_model = nullptr;

    QList<ProviderTile*> m_tiles;
    QLineEdit* m_email = nullptr;
    QFormLayout* m_accountRows = nullptr;
    QLineEdit* m_googleClientID = nullptr;
    QLineEdit* m_microsoftClientID = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_displayName = nullptr;
    QGroupBox* m_deskRouting = nullptr;
    QFormLayout* m_deskRows = nullptr;
    QComboBox* m_desk = nullptr;
    QCheckBox* m_moveExisting = nullptr;
    QComboBox* m_visibility = nullptr;
    QGroupBox* m_imapSection = nullptr;
    QLineEdit* m_host = nullptr;
    QComboBox* m_security = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_username = nullptr;
    QGroupBox* m_smtpSection = nullptr;
    QLineEdit* m_smtpHost = nullptr;
    QComboBox* m_smtpSecurity = nullptr;
    QLineEdit* m_smtpPort = nullptr;
    QFormLayout* m_smtpRows = nullptr;
    QCheckBox* m_separateSMTPUsername = nullptr;
    QLineEdit* m_smtpUsername = nullptr;
    QGroupBox* m_summarySection = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_status = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_statusText = nullptr;
    QPointer<QWidget> m_focusBeforeAction;
    QWidget* m_signInWait = nullptr;
    QLabel* m_signInWaitText = nullptr;
    QLineEdit* m_signInAddress = nullptr;
    QPushButton* m_copySignInAddress = nullptr;
    QPushButton* m_cancelSignIn = nullptr;
    QPushButton* m_test = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_primary = nullptr;
};

}  // namespace kaplo
