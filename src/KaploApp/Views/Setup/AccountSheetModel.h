#pragma once

#include "Models/AccountModels.h"
#include "State/MailStore.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <optional>

namespace kaplo {

// The provider a new account is set up for. The stored text is also the tile's title.
enum class AccountSetupMode {
    zoho,  // "Zoho Mail": password, tested before saving
    google,  // "Google / Gmail": browser sign-in with Google
    microsoft,  // "Microsoft 365": browser sign-in with Microsoft
    other,  // "Other IMAP": password, tested before saving
};

// The provider's name in English, as its tile is named; shown through AccountSheetModel::tr.
[[nodiscard]] QString toString(AccountSetupMode mode);
template <> QList<AccountSetupMode> allCases<AccountSetupMode>();

// The preset servers of a provider; `other` has none.
struct AccountServerPreset {
    QString host;
    quint16 port = 993;
    IMAPSecurityMode security = IMAPSecurityMode::tls;
    QString smtpHost;
    quint16 smtpPort = 465;
    IMAPSecurityMode smtpSecurity = IMAPSecurityMode::tls;
};
[[nodiscard]] std::optional<AccountServerPreset> serverPreset(AccountSetupMode mode);

// The port a port field means: the text trimmed of spaces and tabs, read as a decimal number from 0 to
// 65535 with an optional "+"; none for anything else (empty, not a number, out of range).
[[nodiscard]] std::optional<quint16> portFromText(const QString& text);

// The state of the account sheet, its provider presets, the derived values its form shows and the
// reactions by which one field fills another, plus its two actions, the connection test and the save,
// which go through the store. It includes no widget: the sheet binds its fields to it.
//
// The setters are what the user changes on screen: each runs its field's reaction (the e-mail address
// fills the user name, the IMAP host fills the SMTP host, a security change moves a default port) until
// the user gave the filled field a value of their own. Nothing reacts to the values the constructor
// or a preset writes. Main thread only.
class AccountSheetModel final : public QObject {
    Q_OBJECT
public:
    // Which credential row the "Account" section shows.
    enum class CredentialRow { googleClientID, microsoftClientID, password, none };

    // A new account without `editingAccount`, else an edit of that account. A new account's identifier
    // is made here, once: every save of this sheet stores under it.
    AccountSheetModel(MailStore& store, std::optional<IMAPAccount> editingAccount, QObject* parent = nullptr);

    [[nodiscard]] MailStore& store() const { return m_store; }
    [[nodiscard]] const std::optional<IMAPAccount>& editingAccount() const { return m_editingAccount; }
    [[nodiscard]] bool isEditing() const { return m_editingAccount.has_value(); }
    [[nodiscard]] const QUuid& newAccountID() const { return m_newAccountID; }

    [[nodiscard]] AccountSetupMode mode() const { return m_mode; }
    [[nodiscard]] const QString& displayName() const { return m_displayName; }
    [[nodiscard]] const QString& emailAddress() const { return m_emailAddress; }
    [[nodiscard]] const QString& username() const { return m_username; }
    [[nodiscard]] bool usernameEditedManually() const { return m_usernameEditedManually; }
    [[nodiscard]] const QString& password() const { return m_password; }
    [[nodiscard]] const QString& host() const { return m_host; }
    [[nodiscard]] const QString& portText() const { return m_portText; }
    [[nodiscard]] IMAPSecurityMode security() const { return m_security; }
    [[nodiscard]] const QString& smtpHost() const { return m_smtpHost; }
    [[nodiscard]] const QString& smtpPortText() const { return m_smtpPortText; }
    [[nodiscard]] IMAPSecurityMode smtpSecurity() const { return m_smtpSecurity; }
    [[nodiscard]] bool smtpEditedManually() const { return m_smtpEditedManually; }
    // "Use a different user name for sending" and the SMTP user name it shows.
    [[nodiscard]] bool usesSeparateSMTPUsername() const { return m_usesSeparateSMTPUsername; }
    [[nodiscard]] const QString& smtpUsername() const { return m_smtpUsername; }
    [[nodiscard]] const QString& selectedDeskID() const { return m_selectedDeskID; }
    [[nodiscard]] CorrespondenceVisibility defaultVisibility() const { return m_defaultVisibility; }
    [[nodiscard]] bool migrateExistingMail() const { return m_migrateExistingMail; }
    [[nodiscard]] bool showServerDetails() const { return m_showServerDetails; }
    [[nodiscard]] bool isTesting() const { return m_isTesting; }
    [[nodiscard]] bool isSaving() const { return m_isSaving; }
    [[nodiscard]] const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    [[nodiscard]] bool statusIsError() const { return m_statusIsError; }

    void setDisplayName(const QString& value);
    void setEmailAddress(const QString& value);
    void setUsername(const QString& value);
    void setPassword(const QString& value);
    void setHost(const QString& value);
    void setPortText(const QString& value);
    void setSecurity(IMAPSecurityMode value);
    void setSmtpHost(const QString& value);
    void setSmtpPortText(const QString& value);
    void setSmtpSecurity(IMAPSecurityMode value);
    void setUsesSeparateSMTPUsername(bool value);
    void setSmtpUsername(const QString& value);
    void setSelectedDeskID(const QString& value);
    void setDefaultVisibility(CorrespondenceVisibility value);
    void setMigrateExistingMail(bool value);
    // The summary's "Edit": opens the server sections.
    void openServerDetails();
    // A provider tile: clears the status line and applies the provider's preset. Nothing while a test
    // or a save runs.
    void selectMode(AccountSetupMode mode);

    // The ports as parsed, else the default of the chosen security.
    [[nodiscard]] quint16 parsedPort() const;
    [[nodiscard]] quint16 parsedSMTPPort() const;
    // The trimmed user name, else the trimmed e-mail address.
    [[nodiscard]] QString effectiveUsername() const;
    // The trimmed SMTP user name while the user asked for one that differs from the effective user
    // name, else none: what the account stores.
    [[nodiscard]] std::optional<QString> separateSMTPUsername() const;
    // The user name the SMTP sign-in gives: the separate one, else the effective user name.
    [[nodiscard]] QString effectiveSMTPUsername() const;
    [[nodiscard]] bool isValidForm() const;
    // "Save Changes", "Sign in with Google…", "Sign in with Microsoft…" or "Connect Account".
    [[nodiscard]] QString primaryActionTitle() const;

    // What the form shows.
    [[nodiscard]] CredentialRow credentialRow() const;
    [[nodiscard]] bool showsDeskRouting() const;
    [[nodiscard]] bool showsMoveToggle() const;
    [[nodiscard]] bool showsServerSections() const;
    [[nodiscard]] bool showsTestButton() const;
    // Neither a test nor a save runs and the form is valid.
    [[nodiscard]] bool canRunActions() const;
    // "IMAP: host:port · SMTP: host:port", the texts as they stand.
    [[nodiscard]] QString serverSummary() const;

    // Tests the IMAP sign-in and then the SMTP sign-in with the form's values (the stored password of an
    // edited account when none is typed); the result goes to the status line. Returns at once.
    void runTestConnection();
    // Saves the edit, runs the browser sign-in or connects the new password account; asks to be
    // dismissed once that succeeded, else shows the failure. Returns at once.
    void runSaveAccount();

Q_SIGNALS:
    // Any field or derived value may have changed.
    void changed();
    // A save succeeded: the sheet closes.
    void dismissRequested();
    // A test or a save has ended, whichever way.
    void actionEnded();

private:
    QCoro::Task<> testConnection();
    QCoro::Task<> saveAccount();
    QCoro::Task<> saveFlow();
    void setStatus(std::optional<QString> message, bool isError);
    void finishAction(bool& busyFlag);

    MailStore& m_store;
    std::optional<IMAPAccount> m_editingAccount;
    QUuid m_newAccountID;

    AccountSetupMode m_mode = AccountSetupMode::zoho;
    QString m_displayName;
    QString m_emailAddress;
    QString m_username;
    bool m_usernameEditedManually = false;
    QString m_password;
    QString m_host;
    QString m_portText;
    IMAPSecurityMode m_security = IMAPSecurityMode::tls;
    QString m_smtpHost;
    QString m_smtpPortText;
    IMAPSecurityMode m_smtpSecurity = IMAPSecurityMode::tls;
    bool m_smtpEditedManually = false;
    bool m_usesSeparateSMTPUsername = false;
    QString m_smtpUsername;
    QString m_selectedDeskID;
    CorrespondenceVisibility m_defaultVisibility = CorrespondenceVisibility::privateOnly;
    bool m_migrateExistingMail = true;
    bool m_showServerDetails = false;
    bool m_isTesting = false;
    bool m_isSaving = false;
    // The stored password of an edited account is being read for a test.
    bool m_isReadingPassword = false;
    std::optional<QString> m_statusMessage;
    bool m_statusIsError = false;
};

}  // namespace kaplo
