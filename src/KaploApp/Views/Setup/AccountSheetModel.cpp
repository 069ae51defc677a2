#include "Views/Setup/AccountSheetModel.h"

#include "State/CallOutcome.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace kaplo {

namespace {

const QString zohoIMAPHost = QStringLiteral("imappro.zoho.eu");

// Spaces and tabs only: a line break in a port field is not a blank to forgive.
QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar character) { return character == u' ' || character == u'\t'; };
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString decimalText(quint16 port)
{
    return QString::number(port);
}

}  // namespace

QString toString(AccountSetupMode mode)
{
    switch (mode) {
    case AccountSetupMode::zoho:
        return QStringLiteral("Zoho Mail");
    case AccountSetupMode::google:
        return QStringLiteral("Google / Gmail");
    case AccountSetupMode::microsoft:
        return QStringLiteral("Microsoft 365");
    case AccountSetupMode::other:
        return QStringLiteral(QT_TRANSLATE_NOOP("kaplo::AccountSheetModel", "Other IMAP"));
    }
    Q_UNREACHABLE();
}

template <> QList<AccountSetupMode> allCases<AccountSetupMode>()
{
    return { AccountSetupMode::zoho, AccountSetupMode::google, AccountSetupMode::microsoft,
        AccountSetupMode::other };
}

std::optional<AccountServerPreset> serverPreset(AccountSetupMode mode)
{
    switch (mode) {
    case AccountSetupMode::zoho:
        return AccountServerPreset { zohoIMAPHost, 993, IMAPSecurityMode::tls,
            IMAPAccount::inferredSMTPHost(zohoIMAPHost), 465, IMAPSecurityMode::tls };
    case AccountSetupMode::google:
        return AccountServerPreset { imapHost(OAuth2Provider::google), 993, IMAPSecurityMode::tls,
            smtpHost(OAuth2Provider::google), 465, IMAPSecurityMode::tls };
    case AccountSetupMode::microsoft:
        return AccountServerPreset { imapHost(OAuth2Provider::microsoft), 993, IMAPSecurityMode::tls,
            smtpHost(OAuth2Provider::microsoft), 587, IMAPSecurityMode::starttls };
    case AccountSetupMode::other:
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

std::optional<quint16> portFromText(const QString& text)
{
    QString digits = trimmedBlanks(text);
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    const auto isASCIIDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isASCIIDigit))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    if (!ok || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

AccountSheetModel::AccountSheetModel(
    MailStore& store, std::optional<IMAPAccount> editingAccount, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_editingAccount(std::move(editingAccount))
    , m_newAccountID(QUuid::createUuid())
{
    if (m_editingAccount) {
        const IMAPAccount& account = *m_editingAccount;
        m_mode = account.host.toLower().contains(QStringLiteral("zoho")) ? AccountSetupMode::zoho
                                                                         : AccountSetupMode::other;
        m_displayName = account.displayName;
        m_emailAddress = account.emailAddress;
        m_username = account.username;
        m_usernameEditedManually = true;
        m_host = account.host;
        m_portText = decimalText(account.port);
        m_security = account.security;
        m_smtpHost = account.smtpHost;
        m_smtpPortText = decimalText(account.smtpPort);
        m_smtpSecurity = account.smtpSecurity;
        m_usesSeparateSMTPUsername = account.smtpUsername.has_value();
        m_smtpUsername = account.smtpUsername.value_or(QString());
        m_smtpEditedManually = true;
        m_selectedDeskID = account.deskID;
        m_defaultVisibility = account.defaultIncomingVisibility;
        m_showServerDetails = true;
    } else {
        const AccountServerPreset zoho = *serverPreset(AccountSetupMode::zoho);
        m_host = zoho.host;
        m_portText = decimalText(zoho.port);
        m_smtpHost = IMAPAccount::inferredSMTPHost(zoho.host);
        m_smtpPortText = decimalText(zoho.smtpPort);
        m_selectedDeskID = store.activeDeskID();
    }
    // The form's validity and sections follow these.
    for (const auto signal :
        { &MailStore::googleOAuthClientIDChanged, &MailStore::microsoftOAuthClientIDChanged,
            &MailStore::desksChanged, &MailStore::activeDeskIDChanged })
        connect(&m_store, signal, this, &AccountSheetModel::changed);
}

// --- Fields and their reactions ---------------------------------------------------------------------

void AccountSheetModel::setDisplayName(const QString& value)
{
    m_displayName = value;
    emit changed();
}

void AccountSheetModel::setEmailAddress(const QString& value)
{
    m_emailAddress = value;
    if (!m_usernameEditedManually)
        setUsername(value);
    emit changed();
}

void AccountSheetModel::setUsername(const QString& value)
{
    m_username = value;
    if (value != m_emailAddress)
        m_usernameEditedManually = true;
    emit changed();
}

void AccountSheetModel::setUsesSeparateSMTPUsername(bool value)
{
    m_usesSeparateSMTPUsername = value;
    emit changed();
}

void AccountSheetModel::setSmtpUsername(const QString& value)
{
    m_smtpUsername = value;
    emit changed();
}

void AccountSheetModel::setPassword(const QString& value)
{
    m_password = value;
    emit changed();
}

void AccountSheetModel::setHost(const QString& value)
{
    m_host = value;
    if (!m_smtpEditedManually)
        setSmtpHost(IMAPAccount::inferredSMTPHost(value));
    emit changed();
}

void AccountSheetModel::setPortText(const QString& value)
{
    m_portText = value;
    emit changed();
}

void AccountSheetModel::setSecurity(IMAPSecurityMode value)
{
    m_security = value;
    // Only a default port follows the security; a port of the user's own stays.
    if (m_portText == u"993" || m_portText == u"143")
        m_portText = decimalText(defaultPort(value));
    emit changed();
}

void AccountSheetModel::setSmtpHost(const QString& value)
{
    m_smtpHost = value;
    if (value != IMAPAccount::inferredSMTPHost(m_host))
        m_smtpEditedManually = true;
    emit changed();
}

void AccountSheetModel::setSmtpPortText(const QString& value)
{
    m_smtpPortText = value;
    emit changed();
}

void AccountSheetModel::setSmtpSecurity(IMAPSecurityMode value)
{
    m_smtpSecurity = value;
    if (m_smtpPortText == u"465" || m_smtpPortText == u"587" || m_smtpPortText == u"25")
        m_smtpPortText = decimalText(defaultSMTPPort(value));
    emit changed();
}

void AccountSheetModel::setSelectedDeskID(const QString& value)
{
    m_selectedDeskID = value;
    emit changed();
}

void AccountSheetModel::setDefaultVisibility(CorrespondenceVisibility value)
{
    m_defaultVisibility = value;
    emit changed();
}

void AccountSheetModel::setMigrateExistingMail(bool value)
{
    m_migrateExistingMail = value;
    emit changed();
}

void AccountSheetModel::openServerDetails()
{
    m_showServerDetails = true;
    emit changed();
}

void AccountSheetModel::selectMode(AccountSetupMode mode)
{
    // The running test or sign-in goes on with the form it started from.
    if (m_isTesting || m_isSaving)
        return;
    m_mode = mode;
    m_statusMessage.reset();
    // A preset's values are final: written directly, past the reactions, and neither flag is touched.
    if (const std::optional<AccountServerPreset> preset = serverPreset(mode)) {
        m_host = preset->host;
        m_portText = decimalText(preset->port);
        m_security = preset->security;
        m_smtpHost = preset->smtpHost;
        m_smtpPortText = decimalText(preset->smtpPort);
        m_smtpSecurity = preset->smtpSecurity;
        m_showServerDetails = false;
    } else {
        const QList<AccountSetupMode> modes = allCases<AccountSetupMode>();
        const bool holdsPresetHost
            = std::any_of(modes.cbegin(), modes.cend(), [this](AccountSetupMode candidate) {
                  const std::optional<AccountServerPreset> preset = serverPreset(candidate);
                  return preset && preset->host == m_host;
              });
        if (holdsPresetHost) {
            m_host.clear();
            m_smtpHost.clear();
        }
        m_portText = decimalText(defaultPort(m_security));
        m_smtpPortText = decimalText(defaultSMTPPort(m_smtpSecurity));
        m_showServerDetails = true;
    }
    emit changed();
}

// --- Derived values ---------------------------------------------------------------------------------

quint16 AccountSheetModel::parsedPort() const
{
    return portFromText(m_portText).value_or(defaultPort(m_security));
}

quint16 AccountSheetModel::parsedSMTPPort() const
{
    return portFromText(m_smtpPortText).value_or(defaultSMTPPort(m_smtpSecurity));
}

QString AccountSheetModel::effectiveUsername() const
{
    const QString username = m_username.trimmed();
    return username.isEmpty() ? m_emailAddress.trimmed() : username;
}

std::optional<QString> AccountSheetModel::separateSMTPUsername() const
{
    const QString username = m_smtpUsername.trimmed();
    if (!m_usesSeparateSMTPUsername || username.isEmpty() || username == effectiveUsername())
        return std::nullopt;
    return username;
}

QString AccountSheetModel::effectiveSMTPUsername() const
{
    return separateSMTPUsername().value_or(effectiveUsername());
}

bool AccountSheetModel::isValidForm() const
{
    if (m_emailAddress.trimmed().isEmpty())
        return false;
    if (!m_editingAccount && m_mode == AccountSetupMode::google)
        return !m_store.googleOAuthClientID().trimmed().isEmpty();
    if (!m_editingAccount && m_mode == AccountSetupMode::microsoft)
        return !m_store.microsoftOAuthClientID().trimmed().isEmpty();
    // A password of blanks is a password: it is never trimmed.
    if (!m_editingAccount && m_password.isEmpty())
        return false;
    return !m_host.trimmed().isEmpty() && portFromText(m_portText).has_value();
}

QString AccountSheetModel::primaryActionTitle() const
{
    if (m_editingAccount)
        return tr("Save Changes");
    switch (m_mode) {
    case AccountSetupMode::google:
        return tr("Sign in with Google…");
    case AccountSetupMode::microsoft:
        return tr("Sign in with Microsoft…");
    case AccountSetupMode::zoho:
    case AccountSetupMode::other:
        return tr("Connect Account");
    }
    Q_UNREACHABLE();
}

AccountSheetModel::CredentialRow AccountSheetModel::credentialRow() const
{
    if (!m_editingAccount && m_mode == AccountSetupMode::google)
        return CredentialRow::googleClientID;
    if (!m_editingAccount && m_mode == AccountSetupMode::microsoft)
        return CredentialRow::microsoftClientID;
    if (!m_editingAccount || m_editingAccount->authMethod == MailAuthMethod::password)
        return CredentialRow::password;
    return CredentialRow::none;
}

bool AccountSheetModel::showsDeskRouting() const
{
    return m_editingAccount || m_store.desks().size() >= 2 || m_store.activeDesk().isShared;
}

bool AccountSheetModel::showsMoveToggle() const
{
    return m_editingAccount && m_selectedDeskID != m_editingAccount->deskID;
}

bool AccountSheetModel::showsServerSections() const
{
    return m_mode == AccountSetupMode::other || m_showServerDetails;
}

bool AccountSheetModel::showsTestButton() const
{
    return m_editingAccount || (m_mode != AccountSetupMode::google && m_mode != AccountSetupMode::microsoft);
}

bool AccountSheetModel::canRunActions() const
{
    return isValidForm() && !m_isTesting && !m_isSaving;
}

QString AccountSheetModel::serverSummary() const
{
    return QStringLiteral("IMAP: ") + m_host + u':' + m_portText + QStringLiteral(" · SMTP: ") + m_smtpHost
        + u':' + m_smtpPortText;
}

// --- Actions ----------------------------------------------------------------------------------------

void AccountSheetModel::setStatus(std::optional<QString> message, bool isError)
{
    m_statusMessage = std::move(message);
    m_statusIsError = isError;
}

void AccountSheetModel::finishAction(bool& busyFlag)
{
    busyFlag = false;
    emit changed();
    emit actionEnded();
}

void AccountSheetModel::runTestConnection()
{
    if (m_isTesting || m_isSaving || m_isReadingPassword)
        return;
    testConnection();
}

QCoro::Task<> AccountSheetModel::testConnection()
{
    // Results land only while the sheet is open; the store outlives every sheet.
    const QPointer self(this);
    std::optional<QString> password;
    if (!m_password.isEmpty()) {
        password = m_password;
    } else if (m_editingAccount) {
        m_isReadingPassword = true;
        auto read = m_store.storedPassword(m_editingAccount->id);
        password = co_await read;
        if (!self)
            co_return;
        m_isReadingPassword = false;
    }
    if (!password || password->isEmpty()) {
        setStatus(tr("Enter your password to test the connection."), true);
        emit changed();
        emit actionEnded();
        co_return;
    }

    m_isTesting = true;
    setStatus(std::nullopt, m_statusIsError);
    emit changed();
    qsizetype folderCount = 0;
    std::optional<QString> failure;
    try {
        auto imapTest = m_store.testAccountConnection(
            m_host.trimmed(), parsedPort(), m_security, effectiveUsername(), *password);
        folderCount = co_await imapTest;
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    if (!self)
        co_return;
    if (!failure) {
        // Read once the IMAP test has returned. A blank SMTP host is tested as the save would store it:
        // inferred from the IMAP host.
        const QString typedSMTPHost = m_smtpHost.trimmed();
        const QString smtpHost
            = typedSMTPHost.isEmpty() ? IMAPAccount::inferredSMTPHost(m_host.trimmed()) : typedSMTPHost;
        try {
            auto smtpTest = m_store.testSMTPConnection(
                smtpHost, parsedSMTPPort(), m_smtpSecurity, effectiveSMTPUsername(), *password);
            co_await smtpTest;
        } catch (const std::exception& error) {
            failure = userMessageOf(error);
        }
        if (!self)
            co_return;
    }
    if (failure)
        setStatus(*failure, true);
    else
        setStatus(
            tr("IMAP (%n folder(s)) and SMTP both verified.", nullptr, static_cast<int>(folderCount)), false);
    finishAction(m_isTesting);
}

void AccountSheetModel::runSaveAccount()
{
    if (m_isTesting || m_isSaving)
        return;
    m_isSaving = true;
    setStatus(std::nullopt, m_statusIsError);
    emit changed();
    saveAccount();
}

QCoro::Task<> AccountSheetModel::saveAccount()
{
    const QPointer self(this);
    std::optional<QString> failure;
    try {
        auto flow = saveFlow();
        co_await flow;
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    if (!self)
        co_return;
    if (failure) {
        setStatus(*failure, true);
        finishAction(m_isSaving);
        co_return;
    }
    finishAction(m_isSaving);
    emit dismissRequested();
}

QCoro::Task<> AccountSheetModel::saveFlow()
{
    if (m_editingAccount) {
        IMAPAccount account = *m_editingAccount;
        account.displayName = m_displayName.trimmed();
        account.emailAddress = m_emailAddress.trimmed();
        account.host = m_host.trimmed();
        account.port = parsedPort();
        account.security = m_security;
        account.username = effectiveUsername();
        account.smtpHost = m_smtpHost.trimmed();
        account.smtpPort = parsedSMTPPort();
        account.smtpSecurity = m_smtpSecurity;
        account.smtpUsername = separateSMTPUsername();
        account.deskID = m_selectedDeskID;
        account.defaultIncomingVisibility = m_defaultVisibility;
        const std::optional<QString> newPassword
            = m_password.isEmpty() ? std::nullopt : std::optional(m_password);
        // Mail moves only when the desk really changes.
        const bool migrate = m_migrateExistingMail && m_selectedDeskID != m_editingAccount->deskID;
        auto update = m_store.updateExistingAccount(account, newPassword, migrate);
        co_await update;
        co_return;
    }
    if (m_mode == AccountSetupMode::google || m_mode == AccountSetupMode::microsoft) {
        const OAuth2Provider provider
            = m_mode == AccountSetupMode::google ? OAuth2Provider::google : OAuth2Provider::microsoft;
        auto signIn = m_store.connectOAuthAccount(provider, m_displayName.trimmed(), m_emailAddress.trimmed(),
            m_selectedDeskID, m_defaultVisibility);
        co_await signIn;
        co_return;
    }
    // The SMTP settings are always given; a blank host is inferred from the IMAP host when stored.
    auto connect
        = m_store.connectAndAddAccount(m_newAccountID, m_displayName.trimmed(), m_emailAddress.trimmed(),
            m_host.trimmed(), parsedPort(), m_security, effectiveUsername(), m_password, m_smtpHost.trimmed(),
            parsedSMTPPort(), m_smtpSecurity, m_selectedDeskID, m_defaultVisibility, separateSMTPUsername());
    co_await connect;
}

}  // namespace kaplo
