#pragma once

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/DraftModels.h"
#include "Models/FolderModels.h"
#include "Models/MessageModels.h"
#include "Models/RoutingRule.h"
#include "Models/SignatureModels.h"
#include "Models/TeamOutboxModels.h"
#include "Models/WorkflowModels.h"
#include "State/CallOutcome.h"
#include "State/DatabaseQueue.h"
#include "State/MainThreadGate.h"
#include "State/NotificationAndSoundManager.h"
#include "State/SidebarDestination.h"
#include "State/TeamSharedRecords.h"
#include "State/TeamTokenStore.h"
#include "Sync/TeamAPIRecords.h"
#include "Sync/TeamEventStream.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

class QSettings;

namespace kaplo {

class BootTimeTimer;
class IMAPIdleMonitor;
class IMAPSyncService;
class MailDatabase;
class NetworkPathMonitor;
class WakeObserver;
struct CorrespondenceQuery;
struct SendAttempt;
struct WorkflowUpdate;
struct FolderSyncResult;
struct SendEmailResult;

// How long things last; tests shorten them.
struct MailStoreTimings {
    std::chrono::milliseconds celebrationBanner { 3200 };
    // The pause in typing after which the list searches.
    std::chrono::milliseconds searchDebounce { 90 };
    // How long a confirmation toast stays.
    std::chrono::milliseconds undoToast { 6000 };
    // The team event stream's waits between connections.
    TeamEventStreamTimings teamEvents {};
    // Between two returns of due deferred items, counted on the boot-time clock.
    std::chrono::milliseconds deferredWakeInterval { 60000 };
    // Between two syncs of every account that nothing asked for: the backstop for a change that the
    // IDLE watch cannot see or missed (mail in a gap between two sessions, flags changed on a server
    // without CONDSTORE). Short enough that such a change shows within minutes, long enough that the
    // few commands of a sync that finds nothing new cost the server little.
    std::chrono::milliseconds backstopSyncInterval { std::chrono::minutes(5) };
};

// What the store needs of the application and the desktop. Left empty, each part takes the
// application's own: the user's settings store, the shared notification manager, the current time.
// A browser sign-in waiting for the provider's answer: the address the browser was sent to, and
// whether a browser took it (without one the user opens the address elsewhere).
struct OAuthSignInWait {
    QUrl address;
    bool browserOpened = false;

    bool operator==(const OAuthSignInWait&) const = default;
};

struct MailStoreEnvironment {
    // The preference store; none means QSettings of the organisation "Fennowick".
    std::unique_ptr<QSettings> settings {};
    // Notifications, sounds and the launcher badge; none means NotificationAndSoundManager::shared().
    NotificationAndSoundManager* desktop = nullptr;
    MailStoreTimings timings {};
    // The wall clock that stamps changes.
    std::function<QDateTime()> now {};
    // Opens a link in the user's browser and says whether a browser took it; the application supplies
    // it (it needs the GUI).
    std::function<bool(const QUrl&)> openURL {};
    // Brings the main window to the front; the application supplies it.
    std::function<void()> raiseWindow {};
    // Where the team session's token is kept; none means the keyring (KeychainTeamTokenStore).
    std::shared_ptr<TeamTokenStore> teamTokens {};
    // Makes an account's IDLE watcher; none means the product's watcher with its own timings.
    std::function<std::unique_ptr<IMAPIdleMonitor>()> makeIdleMonitor {};
    // Where the network's comings and goings and the wake-ups from sleep are learnt; none means
    // QNetworkInformation and logind on the system bus.
    std::function<std::unique_ptr<NetworkPathMonitor>()> makePathMonitor {};
    std::function<std::unique_ptr<WakeObserver>()> makeWakeObserver {};
};

// The application's one state object: every list the windows show, the selection and sheets, the
// mirrored settings, and the operations the views call. Views read the properties, follow their change
// signals and call the operations; they never open the cache or a connection themselves.
//
// Main thread only. A property's change signal fires only when an assignment changes its value;
// `dashboard` and `composerContext`, which have no value equality, announce every assignment. The
// settings (`activeDeskID` and the fourteen from `blockRemoteImagesByDefault` on) are read from the
// preference store once, at construction, and written back on every assignment, an unchanged value
// included.
//
// Operations are coroutines (QCoro::Task) that suspend while the cache or the network works and resume
// on the main thread; cache calls run one after another, in call order, on the store's database thread.
// The operations live in files of their own beside MailStore.cpp, one per area, all under this header.
//
// Destruction stops everything the store owns (its timers, the database thread after the calls it was
// given); a coroutine that resumes afterwards finds its QPointer to the store null and ends.
class MailStore final : public QObject {
    Q_OBJECT
    friend class MailStoreTestPeer;
    Q_PROPERTY(QList<Desk> desks READ desks WRITE setDesks NOTIFY desksChanged)
    Q_PROPERTY(QString activeDeskID READ activeDeskID WRITE setActiveDeskID NOTIFY activeDeskIDChanged)
    Q_PROPERTY(QList<DeskMember> deskMembers READ deskMembers WRITE setDeskMembers NOTIFY deskMembersChanged)
    Q_PROPERTY(QList<IMAPAccount> accounts READ accounts WRITE setAccounts NOTIFY accountsChanged)
    Q_PROPERTY(
        QList<BusinessWorkspace> workspaces READ workspaces WRITE setWorkspaces NOTIFY workspacesChanged)
    Q_PROPERTY(QList<DeskTray> trays READ trays WRITE setTrays NOTIFY traysChanged)
    Q_PROPERTY(QList<EmailSignature> signatures READ signatures WRITE setSignatures NOTIFY signaturesChanged)
    Q_PROPERTY(
        QList<RoutingRule> routingRules READ routingRules WRITE setRoutingRules NOTIFY routingRulesChanged)
    Q_PROPERTY(QList<ComposeDraft> composeDrafts READ composeDrafts WRITE setComposeDrafts NOTIFY
            composeDraftsChanged)
    Q_PROPERTY(QList<OutboxItem> outboxItems READ outboxItems WRITE setOutboxItems NOTIFY outboxItemsChanged)
    Q_PROPERTY(FoldersByAccount foldersByAccount READ foldersByAccount WRITE setFoldersByAccount NOTIFY
            foldersByAccountChanged)
    Q_PROPERTY(bool isOnline READ isOnline WRITE setIsOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(std::optional<TeamSession> teamSession READ teamSession WRITE setTeamSession NOTIFY
            teamSessionChanged)
    Q_PROPERTY(
        QList<TeamMemberSummary> teamMembers READ teamMembers WRITE setTeamMembers NOTIFY teamMembersChanged)
    Q_PROPERTY(QList<TeamInvite> teamInvites READ teamInvites WRITE setTeamInvites NOTIFY teamInvitesChanged)
    Q_PROPERTY(bool isTeamSyncing READ isTeamSyncing WRITE setIsTeamSyncing NOTIFY isTeamSyncingChanged)
    Q_PROPERTY(TeamConnection teamConnection READ teamConnection WRITE setTeamConnection NOTIFY
            teamConnectionChanged)
    Q_PROPERTY(QList<TeamOutboxItem> teamOutboxItems READ teamOutboxItems WRITE setTeamOutboxItems NOTIFY
            teamOutboxItemsChanged)
    Q_PROPERTY(SidebarDestination destination READ destination WRITE setDestination NOTIFY destinationChanged)
    Q_PROPERTY(std::optional<QString> activeWorkspaceFilterID READ activeWorkspaceFilterID WRITE
            setActiveWorkspaceFilterID NOTIFY activeWorkspaceFilterIDChanged)
    Q_PROPERTY(std::optional<WorkflowStatus> activeTrayStatusFilter READ activeTrayStatusFilter WRITE
            setActiveTrayStatusFilter NOTIFY activeTrayStatusFilterChanged)
    Q_PROPERTY(std::optional<CorrespondenceVisibility> activeVisibilityFilter READ activeVisibilityFilter
            WRITE setActiveVisibilityFilter NOTIFY activeVisibilityFilterChanged)
    Q_PROPERTY(ResponsibilityScope activeResponsibilityFilter READ activeResponsibilityFilter WRITE
            setActiveResponsibilityFilter NOTIFY activeResponsibilityFilterChanged)
    Q_PROPERTY(std::optional<QString> activeCabinetTrayFilterID READ activeCabinetTrayFilterID WRITE
            setActiveCabinetTrayFilterID NOTIFY activeCabinetTrayFilterIDChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(DeskDashboardSnapshot dashboard READ dashboard WRITE setDashboard NOTIFY dashboardChanged)
    Q_PROPERTY(QList<EmailMessage> messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(std::optional<QString> selectedMessageID READ selectedMessageID WRITE setSelectedMessageID
            NOTIFY selectedMessageIDChanged)
    Q_PROPERTY(QSet<QString> selectedMessageIDs READ selectedMessageIDs WRITE setSelectedMessageIDs NOTIFY
            selectedMessageIDsChanged)
    Q_PROPERTY(std::optional<EmailMessage> selectedMessageDetail READ selectedMessageDetail WRITE
            setSelectedMessageDetail NOTIFY selectedMessageDetailChanged)
    Q_PROPERTY(QList<EmailMessage> selectedThreadMessages READ selectedThreadMessages WRITE
            setSelectedThreadMessages NOTIFY selectedThreadMessagesChanged)
    Q_PROPERTY(bool isLoadingBody READ isLoadingBody WRITE setIsLoadingBody NOTIFY isLoadingBodyChanged)
    Q_PROPERTY(
        bool isLoadingDetail READ isLoadingDetail WRITE setIsLoadingDetail NOTIFY isLoadingDetailChanged)
    Q_PROPERTY(SyncStates syncStates READ syncStates WRITE setSyncStates NOTIFY syncStatesChanged)
    Q_PROPERTY(
        bool hasOlderInInbox READ hasOlderInInbox WRITE setHasOlderInInbox NOTIFY hasOlderInInboxChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder WRITE setIsLoadingOlder NOTIFY isLoadingOlderChanged)
    Q_PROPERTY(
        std::optional<QString> bannerError READ bannerError WRITE setBannerError NOTIFY bannerErrorChanged)
    Q_PROPERTY(QList<Notice> notices READ notices WRITE setNotices NOTIFY noticesChanged)
    Q_PROPERTY(QSet<QString> allowRemoteImagesForMessageIDs READ allowRemoteImagesForMessageIDs WRITE
            setAllowRemoteImagesForMessageIDs NOTIFY allowRemoteImagesForMessageIDsChanged)
    Q_PROPERTY(bool showRawSourceSheet READ showRawSourceSheet WRITE setShowRawSourceSheet NOTIFY
            showRawSourceSheetChanged)
    Q_PROPERTY(
        bool showWelcomeSheet READ showWelcomeSheet WRITE setShowWelcomeSheet NOTIFY showWelcomeSheetChanged)
    Q_PROPERTY(std::optional<QString> pendingInviteCode READ pendingInviteCode WRITE setPendingInviteCode
            NOTIFY pendingInviteCodeChanged)
    Q_PROPERTY(std::optional<QString> pendingInviteServerURL READ pendingInviteServerURL WRITE
            setPendingInviteServerURL NOTIFY pendingInviteServerURLChanged)
    Q_PROPERTY(QList<EmailMessage> messagesAwaitingPermanentDeletion READ messagesAwaitingPermanentDeletion
            WRITE setMessagesAwaitingPermanentDeletion NOTIFY messagesAwaitingPermanentDeletionChanged)
    Q_PROPERTY(std::optional<QUuid> trashAwaitingEmptying READ trashAwaitingEmptying WRITE
            setTrashAwaitingEmptying NOTIFY trashAwaitingEmptyingChanged)
    Q_PROPERTY(std::optional<QString> inviteServerAwaitingConfirmation READ inviteServerAwaitingConfirmation
            WRITE setInviteServerAwaitingConfirmation NOTIFY inviteServerAwaitingConfirmationChanged)
    Q_PROPERTY(bool showAddAccountSheet READ showAddAccountSheet WRITE setShowAddAccountSheet NOTIFY
            showAddAccountSheetChanged)
    Q_PROPERTY(std::optional<IMAPAccount> editingAccount READ editingAccount WRITE setEditingAccount NOTIFY
            editingAccountChanged)
    Q_PROPERTY(
        bool showAddDeskSheet READ showAddDeskSheet WRITE setShowAddDeskSheet NOTIFY showAddDeskSheetChanged)
    Q_PROPERTY(
        bool showAddTraySheet READ showAddTraySheet WRITE setShowAddTraySheet NOTIFY showAddTraySheetChanged)
    Q_PROPERTY(bool showAddWorkspaceSheet READ showAddWorkspaceSheet WRITE setShowAddWorkspaceSheet NOTIFY
            showAddWorkspaceSheetChanged)
    Q_PROPERTY(
        std::optional<Desk> editingDesk READ editingDesk WRITE setEditingDesk NOTIFY editingDeskChanged)
    Q_PROPERTY(
        std::optional<DeskTray> editingTray READ editingTray WRITE setEditingTray NOTIFY editingTrayChanged)
    Q_PROPERTY(std::optional<BusinessWorkspace> editingWorkspace READ editingWorkspace WRITE
            setEditingWorkspace NOTIFY editingWorkspaceChanged)
    Q_PROPERTY(
        bool showEndDaySheet READ showEndDaySheet WRITE setShowEndDaySheet NOTIFY showEndDaySheetChanged)
    Q_PROPERTY(std::optional<ComposerContext> composerContext READ composerContext WRITE setComposerContext
            NOTIFY composerContextChanged)
    Q_PROPERTY(QList<WorkflowUndoEntry> undoStack READ undoStack WRITE setUndoStack NOTIFY undoStackChanged)
    Q_PROPERTY(std::optional<QString> undoToastMessage READ undoToastMessage WRITE setUndoToastMessage NOTIFY
            undoToastMessageChanged)
    Q_PROPERTY(bool undoToastOffersUndo READ undoToastOffersUndo WRITE setUndoToastOffersUndo NOTIFY
            undoToastOffersUndoChanged)
    Q_PROPERTY(std::optional<CelebrationBanner> activeCelebration READ activeCelebration WRITE
            setActiveCelebration NOTIFY activeCelebrationChanged)
    Q_PROPERTY(qint64 printRequestID READ printRequestID WRITE setPrintRequestID NOTIFY printRequestIDChanged)
    Q_PROPERTY(qint64 pdfExportRequestID READ pdfExportRequestID WRITE setPdfExportRequestID NOTIFY
            pdfExportRequestIDChanged)
    Q_PROPERTY(bool blockRemoteImagesByDefault READ blockRemoteImagesByDefault WRITE
            setBlockRemoteImagesByDefault NOTIFY blockRemoteImagesByDefaultChanged)
    Q_PROPERTY(bool compactRows READ compactRows WRITE setCompactRows NOTIFY compactRowsChanged)
    // Plain-text mail in a fixed-width font, so that tables and aligned output keep their columns.
    Q_PROPERTY(bool plainTextInFixedWidth READ plainTextInFixedWidth WRITE setPlainTextInFixedWidth NOTIFY
            plainTextInFixedWidthChanged)
    Q_PROPERTY(bool showsConversations READ showsConversations WRITE setShowsConversations NOTIFY
            showsConversationsChanged)
    Q_PROPERTY(SearchSource searchSource READ searchSource WRITE setSearchSource NOTIFY searchSourceChanged)
    Q_PROPERTY(bool archiveOnServerWhenFiling READ archiveOnServerWhenFiling WRITE
            setArchiveOnServerWhenFiling NOTIFY archiveOnServerWhenFilingChanged)
    Q_PROPERTY(bool saveSentToIMAP READ saveSentToIMAP WRITE setSaveSentToIMAP NOTIFY saveSentToIMAPChanged)
    Q_PROPERTY(bool enableNotifications READ enableNotifications WRITE setEnableNotifications NOTIFY
            enableNotificationsChanged)
    Q_PROPERTY(QString newMailSoundName READ newMailSoundName WRITE setNewMailSoundName NOTIFY
            newMailSoundNameChanged)
    Q_PROPERTY(bool enableActionSounds READ enableActionSounds WRITE setEnableActionSounds NOTIFY
            enableActionSoundsChanged)
    Q_PROPERTY(
        QString actionSoundName READ actionSoundName WRITE setActionSoundName NOTIFY actionSoundNameChanged)
    Q_PROPERTY(QString celebrationSoundName READ celebrationSoundName WRITE setCelebrationSoundName NOTIFY
            celebrationSoundNameChanged)
    Q_PROPERTY(bool enableCelebrationAnimations READ enableCelebrationAnimations WRITE
            setEnableCelebrationAnimations NOTIFY enableCelebrationAnimationsChanged)
    Q_PROPERTY(
        DockBadgeMode dockBadgeMode READ dockBadgeMode WRITE setDockBadgeMode NOTIFY dockBadgeModeChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)
    Q_PROPERTY(QString googleOAuthClientID READ googleOAuthClientID WRITE setGoogleOAuthClientID NOTIFY
            googleOAuthClientIDChanged)
    Q_PROPERTY(QString microsoftOAuthClientID READ microsoftOAuthClientID WRITE setMicrosoftOAuthClientID
            NOTIFY microsoftOAuthClientIDChanged)

public:
    using FoldersByAccount = QHash<QUuid, QList<MailboxFolder>>;
    using SyncStates = QHash<QUuid, SyncState>;

    // Why a composer is open. Its `id` keys the composer's saved draft and its window: reopening a reply
    // to the same message finds the draft saved for it (or raises its window), while every new message
    // is a draft of its own. It has no value equality.
    class ComposerContext {
    public:
        enum class Kind { newMessage, reply, replyAll, forward, resumeDraft, mailtoLink };

        [[nodiscard]] static ComposerContext newMessage(const std::optional<QUuid>& accountID);
        [[nodiscard]] static ComposerContext reply(const EmailMessage& message);
        [[nodiscard]] static ComposerContext replyAll(const EmailMessage& message);
        [[nodiscard]] static ComposerContext forward(const EmailMessage& message);
        [[nodiscard]] static ComposerContext resumeDraft(const ComposeDraft& draft);
        // A new message whose fields (and account and draft identifier) a mail link filled in.
        [[nodiscard]] static ComposerContext mailtoLink(const ComposeDraft& fields);

        [[nodiscard]] Kind kind() const { return kind_; }
        // The account of `newMessage` and `mailtoLink` (none when unchosen); none for the other cases.
        [[nodiscard]] std::optional<QUuid> accountID() const;
        // The message of `reply`, `replyAll` and `forward`; null for the other cases.
        [[nodiscard]] const EmailMessage* message() const { return std::get_if<EmailMessage>(&payload_); }
        // The draft of `resumeDraft`; null for the other cases.
        [[nodiscard]] const ComposeDraft* draft() const
        {
            return kind_ == Kind::resumeDraft ? std::get_if<ComposeDraft>(&payload_) : nullptr;
        }
        // The fields a mail link filled in, for `mailtoLink`; null for the other cases.
        [[nodiscard]] const ComposeDraft* linkFields() const
        {
            return kind_ == Kind::mailtoLink ? std::get_if<ComposeDraft>(&payload_) : nullptr;
        }

        // "new::" and a UUID fresh for each new message, "reply::", "replyAll::" or "forward::" and the
        // message identifier, the resumed draft's own identifier, or "mailto::" and a fresh UUID.
        [[nodiscard]] QString id() const;

    private:
        using Payload = std::variant<std::optional<QUuid>, EmailMessage, ComposeDraft>;
        ComposerContext(Kind kind, Payload payload);

        Kind kind_;
        Payload payload_;
        // A new message's draft identifier, chosen when it is asked for.
        QString newMessageID_ {};
    };

    // A message the user moved to the trash or to another folder, as it was before, with where its
    // copy went.
    struct MovedMessage {
        EmailMessage message {};
        QString targetFolder {};
        // As the server named it; none when it did not, and the copy is found by its Message-ID.
        std::optional<quint32> targetUID {};

        bool operator==(const MovedMessage&) const = default;
    };

    // One undoable change: a workflow change, of one message or of a bulk action's messages together,
    // with each message's record as it was before; or a message moved to the trash or another folder.
    struct WorkflowUndoEntry {
        struct Previous {
            QString messageID {};
            CorrespondenceWorkflow workflow {};

            bool operator==(const Previous&) const = default;
        };
        QList<Previous> previousWorkflows {};
        QString description {};
        std::optional<MovedMessage> moved {};

        bool operator==(const WorkflowUndoEntry&) const = default;
    };

    enum class CelebrationKind {
        deskClear,
        receptionClear,
        mailSent,
        trayRouted,  // declared for the banner's animations; nothing raises it
    };

    // What the main window's banner reports (a failure, what became of a damaged cache), kept until
    // the user dismisses it. One that an account's sync reported names the account, so that the
    // account's next successful sync takes it away.
    struct Notice {
        QUuid id {};
        QString text {};
        std::optional<QUuid> accountID {};

        bool operator==(const Notice&) const = default;
    };

    // A celebration on screen. Every banner gets a fresh `id`, so a repeated celebration with the same
    // texts is a new value and is shown again.
    struct CelebrationBanner {
        QUuid id {};
        CelebrationKind kind = CelebrationKind::deskClear;
        QString title {};
        QString subtitle {};

        bool operator==(const CelebrationBanner&) const = default;
    };

    // Gives every property its initial value and reads the settings; it notifies nobody, writes no
    // setting and starts nothing. The sync service outlives the store.
    explicit MailStore(
        IMAPSyncService& syncService, MailStoreEnvironment environment = {}, QObject* parent = nullptr);
    ~MailStore() override;

    [[nodiscard]] IMAPSyncService& syncService() const { return syncService_; }

    // --- Lookups ------------------------------------------------------------------------------------

    // The desk whose identifier is `activeDeskID`, else the first desk, else the built-in desk.
    // Follows `desks` and `activeDeskID`.
    [[nodiscard]] Desk activeDesk() const;
    // Some account is connecting or syncing. Follows `syncStates`.
    [[nodiscard]] bool anySyncing() const;
    // The active desk's tray with the identifier `id`, else the one whose identifier ends with "::"
    // and `id` (a slug finds the built-in tray of any desk); with no `id`, the general tray, else the
    // first. Follows `trays`.
    [[nodiscard]] std::optional<DeskTray> tray(const std::optional<QString>& id) const;
    // The identifier of the active desk's tray for a slug such as "invoice", else of its general tray,
    // else "in_tray". Follows `trays`.
    [[nodiscard]] QString resolvedTrayID(const QString& suggestedSlug) const;
    // Follows `workspaces`.
    [[nodiscard]] std::optional<BusinessWorkspace> workspace(const std::optional<QString>& id) const;
    // Among the active desk's members. Follows `deskMembers`.
    [[nodiscard]] std::optional<DeskMember> member(const std::optional<QString>& id) const;

    // --- Navigation and the list ---------------------------------------------------------------------

    // Loads the active desk's counts, then the rows of `destination` under the filters and the search
    // (at most 500, newest first; none for the overview without a search), then brings the open reader
    // in step, refreshes the launcher badge and, once the first view is loaded, celebrates a cleared
    // desk or Reception. A failing query shows its message in the banner and keeps the old rows.
    // Overlapping reloads each apply their own result as they end.
    QCoro::Task<> reloadActiveView();
    // Shows `destination` with the selection cleared; leaving the trays clears the tray filters.
    void navigate(const SidebarDestination& destination);
    // Makes `deskID` (one of `desks`, not the active one) active: the tray filters, the cabinet's tray
    // filter and the selection are cleared, a tray or status view falls back to the desk overview, and
    // the desk's trays and members are loaded before the view.
    void switchDesk(const QString& deskID);
    // The list's and the window's title. Follows `destination`, `trays`, `desks` and `activeDeskID`.
    [[nodiscard]] QString currentDestinationTitle() const;

    // --- Selection, the reader and message marks ----------------------------------------------------

    // Opens the listed message `id` in the reader at once from its row, then loads its body (from the
    // cache, else the server), its conversation, and marks it read. None clears the selection.
    void selectMessage(const std::optional<QString>& id);
    // The marks change the list and the reader at once, then the cache and the server; a refusal shows
    // its message in the banner and reloads the view from the cache.
    QCoro::Task<> setRead(bool read, EmailMessage message);
    // The opposite of the mark `message` carries, whatever the list shows now.
    QCoro::Task<> toggleRead(EmailMessage message);
    QCoro::Task<> toggleFlagged(EmailMessage message);
    // The full body of a conversation message picked in the reader, loaded without marking it read;
    // none when its account is not here or the load failed (the reader shows nothing for that).
    QCoro::Task<std::optional<EmailMessage>> loadThreadMessage(EmailMessage message);
    // The message's original text, byte for byte as its server keeps it (what "Save As…" writes as an
    // .eml file), or why it could not be fetched.
    QCoro::Task<CallOutcome<QByteArray>> loadOriginalMessage(EmailMessage message);
    // Takes the row out of the list, opens the next one when it was open, and moves the message into
    // the account's trash folder, with "Moved to Trash" and its Undo in the toast. A refusal shows its
    // message and syncs the account again. When the account has no trash folder, or the message is in
    // it already, the row comes back and the message waits in `messagesAwaitingPermanentDeletion` for
    // the user to allow deleting it for good (an empty list written there keeps the messages).
    QCoro::Task<> moveToTrash(EmailMessage message);
    // The user allows it: each waiting message leaves the list as moveToTrash() takes it, and is
    // deleted for good on the server.
    QCoro::Task<> deleteAwaitingMessagesPermanently();
    // --- Server folders ------------------------------------------------------------------------------

    // The account's folder of that IMAP name among the known folders.
    [[nodiscard]] std::optional<MailboxFolder> knownFolder(
        const QUuid& accountID, const QString& imapName) const;
    // The folder `destination` shows, among the known folders; none for the desk's places.
    [[nodiscard]] std::optional<MailboxFolder> shownFolder() const;
    // A folder's name as the user reads it: the special folders in the user's language, whatever the
    // server calls them; the others by their own name.
    [[nodiscard]] static QString folderTitle(const MailboxFolder& folder);
    // The same for a folder by its IMAP name, which stands decoded for one not (or no longer) known.
    [[nodiscard]] QString folderTitle(const QUuid& accountID, const QString& imapName) const;
    // Moves the message to another folder of its account on the server; the row leaves the list and
    // the cache follows it there, and the toast offers the way back. A refusal shows its message and
    // puts the row back.
    QCoro::Task<> moveToFolder(EmailMessage message, QString folderName);
    // Moves a message of the trash folder back to the folder it was deleted from, as remembered here,
    // else to the inbox.
    QCoro::Task<> restoreFromTrash(EmailMessage message);
    // Whether the message lies in its account's trash folder, where it goes back with Restore or for
    // good with Empty Trash, not to the trash again.
    [[nodiscard]] bool isInTrash(const EmailMessage& message) const;
    // The user allows it: the trash folder of `trashAwaitingEmptying` is emptied for good.
    QCoro::Task<> emptyTrashAwaitingEmptying();

    // The row to open when the listed message `id` leaves the list: the one after it, else the one
    // before it; none when it is the only row or not listed.
    [[nodiscard]] std::optional<QString> nextMessageIDAfterRemoving(const QString& id) const;

    // --- Account sync -------------------------------------------------------------------------------

    // Syncs each account of `accounts` as it stands now, one after the other.
    QCoro::Task<> syncAllAccounts();
    // Pages up to 100 older inbox messages of the active desk's account (else the first account) into
    // the cache; one page at a time.
    QCoro::Task<> loadOlderInInbox();

    // --- Search -------------------------------------------------------------------------------------

    // Where the list's search results come from.
    enum class SearchSource {
        cache,  // the cache alone
        searchingServer,  // the servers are being asked; what they find joins the list as it arrives
        server,  // the cache after the servers were asked
    };
    Q_ENUM(SearchSource)
    // Asks the servers of the active desk's accounts for the search's words, one account after the
    // other, and stores what they find that the cache lacks: the list then shows the whole desk's
    // results, reloaded as each slice arrives. A search that changes meanwhile ends it. Runs by itself
    // when a search leaves the list short of a page while the server holds mail older than the cache.
    QCoro::Task<> searchOnServer();
    // What the search field says of its results: "" without a search.
    [[nodiscard]] QString searchSourceText() const;

    // --- Accounts -----------------------------------------------------------------------------------
    //
    // Secrets go to the secret store through the sync service, never through the store; `accounts` is
    // reloaded from the cache after every change. The connecting, testing and editing operations throw
    // the first failing step's error to the calling sheet unchanged and leave the banner alone; steps
    // already done stay done.

    // Signs in with a password and lists the folders; returns how many. Stores nothing.
    QCoro::Task<qsizetype> testAccountConnection(
        QString host, quint16 port, IMAPSecurityMode security, QString username, QString password);
    // Signs in to the outgoing server with a password and signs off. Sends and stores nothing.
    QCoro::Task<> testSMTPConnection(
        QString host, quint16 port, IMAPSecurityMode security, QString username, QString password);
    // The password stored for the account, read off the main thread; none when there is none or the
    // secret store failed.
    QCoro::Task<std::optional<QString>> storedPassword(QUuid accountID);
    // Tests the settings, stores the password and the account under `accountID` on `deskID` (none: the
    // active desk), mirrors a shared account with its password to the team when an administrator is
    // signed in, shows the account's desk and Reception, and runs its first sync and its IDLE watch. A
    // failure of the first sync is the sync's own (its state and the banner); the account stays
    // connected. The caller keeps the identifier across retries, so that a retry after a failure past the
    // storing step updates the account it stored instead of adding a second one.
    QCoro::Task<> connectAndAddAccount(QUuid accountID, QString displayName, QString emailAddress,
        QString host, quint16 port, IMAPSecurityMode security, QString username, QString password,
        std::optional<QString> smtpHost, std::optional<quint16> smtpPort,
        std::optional<IMAPSecurityMode> smtpSecurity, std::optional<QString> deskID,
        CorrespondenceVisibility defaultVisibility, std::optional<QString> smtpUsername = std::nullopt);
    // The same for a provider's mailbox after the user has signed in in the browser; the tokens are
    // tested before anything is stored, and nothing goes to the team.
    QCoro::Task<> connectOAuthAccount(OAuth2Provider provider, QString displayName, QString emailAddress,
        std::optional<QString> deskID, CorrespondenceVisibility defaultVisibility);
    // The browser sign-in under way, from the moment its address is known until it ends either way.
    [[nodiscard]] const std::optional<OAuthSignInWait>& oauthSignInWait() const { return oauthSignInWait_; }
    // Ends the browser sign-in under way; connectOAuthAccount then fails as cancelled.
    void cancelOAuthSignIn();
    // Saves the edited account: with a non-empty new password that is tested first and replaces the
    // stored one, otherwise only the row. Moves the account's cached mail to its desk when asked, then
    // restarts its IDLE watch, gives the team the account when it is shared now (or says that the team
    // keeps it when it stopped being so) and reloads the view; no sync.
    QCoro::Task<> updateExistingAccount(
        IMAPAccount account, std::optional<QString> newPassword, bool migrateExistingMail);
    // Only the account row changes: cached mail, the view and the IDLE watch stay. The team is given
    // the account when this makes it shared, and told that the team keeps it when this ends that.
    // Failures go to the banner.
    QCoro::Task<> updateAccountRouting(
        IMAPAccount account, QString deskID, CorrespondenceVisibility defaultVisibility);
    // Stops the account's IDLE watch and drops its held sync, then forgets its secrets and deletes it
    // with its cached mail; clears the reader and reloads the view. A failure goes to the banner and
    // leaves the account listed, unwatched.
    QCoro::Task<> removeAccount(IMAPAccount account);

    // --- Desks, members, trays, workspaces, routing rules and signatures -----------------------------
    //
    // Each operation writes the cache first, then reloads the list it changed whole, then, for a shared
    // item while an administrator is signed in, keeps the change in the team outbox, which sends it
    // without the operation waiting (see flushTeamOutbox()), then refreshes the view. A blank name or a
    // protected item (the built-in desk, a system tray, the current-user member) is ignored without a
    // message; a failing cache step ends the operation with its message in the banner, keeping the
    // steps before it. A change
    // that canEdit() or canAddTo() does not allow is refused before anything changes, with
    // teamAdminOnlyMessage() in the banner.

    // True without a team session; otherwise whether the signed-in user is an administrator.
    [[nodiscard]] bool isCurrentUserTeamAdmin() const;
    // Stores a new desk (with its built-in trays and current-user member) and makes it active. A desk
    // that becomes shared, new or edited, brings its trays to the team.
    QCoro::Task<> createDesk(QString name, QString iconName, QString colorHex, bool isShared);
    // Stores `desk` with the new values; its identifier and sort order stay.
    QCoro::Task<> updateDesk(Desk desk, QString name, QString iconName, QString colorHex, bool isShared);
    // Deletes the desk (never the built-in one); when it was active, the first remaining desk becomes
    // active.
    QCoro::Task<> deleteDesk(Desk desk);
    // Adds a member to `toDeskID` (none: the active desk); a private desk becomes shared, locally only.
    QCoro::Task<> addDeskMember(QString name, QString email, std::optional<QString> toDeskID = std::nullopt);
    QCoro::Task<> deleteDeskMember(DeskMember member);
    // Adds a custom tray to the active desk.
    QCoro::Task<> addCustomTray(QString name, QString iconName, QString colorHex);
    // Renames and recolours any tray, a system tray included.
    QCoro::Task<> updateTray(DeskTray tray, QString name, QString iconName, QString colorHex);
    // Deletes a custom tray, its mail going to its desk's in-tray; the desk overview replaces it on
    // screen, the filters kept.
    QCoro::Task<> deleteCustomTray(DeskTray tray);
    QCoro::Task<> addWorkspace(QString name, QString iconName, QString colorHex);
    QCoro::Task<> updateWorkspace(
        BusinessWorkspace workspace, QString name, QString iconName, QString colorHex);
    // Deletes the workspace locally only (the team server has no such call); clears it as a filter.
    QCoro::Task<> deleteWorkspace(BusinessWorkspace workspace);
    // Stores the rule and, when asked, routes what waits in its desk's Reception now; then reloads the
    // view and confirms with a toast that counts the routed mail.
    QCoro::Task<> saveRoutingRule(RoutingRule rule, bool applyToReceptionNow);
    // Deletes the rule; no reload, toast or sound.
    QCoro::Task<> deleteRoutingRule(RoutingRule rule);
    // A rule for the message's sender (or, with `wholeDomain`, its domain) on the active desk under
    // the current workspace filter, applied to Reception at once.
    QCoro::Task<> createRuleFromSender(EmailMessage message, bool wholeDomain,
        std::optional<QString> targetTrayID, CorrespondenceEnvironment targetEnvironment);
    // The composer's starting signature: the newest of the account's own (on any desk), else the
    // newest desk-wide one of `deskID`. Follows `signatures`.
    [[nodiscard]] std::optional<EmailSignature> resolvedSignature(
        const std::optional<IMAPAccount>& account, const QString& deskID) const;
    // Managed by the team: the signature's account is listed and shared on its desk, or, when the
    // account is not listed, its desk is listed and shared. Follows `accounts` and `desks`.
    [[nodiscard]] bool isSignatureAdminControlled(const EmailSignature& signature) const;
    // The one question every view asks before it offers to change a record, and every operation before
    // it makes the change: a record the team shares is its administrators' alone. Shared are a shared
    // desk, the trays of a shared desk, an admin-controlled signature, an account shared on its desk,
    // and a rule or workspace the team's last snapshot held (a member's own rule stays theirs). False
    // only for such a record while a team member who is not an administrator is signed in.
    [[nodiscard]] bool canEdit(const Desk& desk) const;
    [[nodiscard]] bool canEdit(const DeskTray& tray) const;
    [[nodiscard]] bool canEdit(const RoutingRule& rule) const;
    [[nodiscard]] bool canEdit(const EmailSignature& signature) const;
    [[nodiscard]] bool canEdit(const IMAPAccount& account) const;
    [[nodiscard]] bool canEdit(const BusinessWorkspace& workspace) const;
    // Whether a new tray may go on the desk (a member's own rule may go anywhere): the question above
    // for the desk.
    [[nodiscard]] bool canAddTo(const QString& deskID) const;
    // What a view and the banner say when canEdit() is false.
    [[nodiscard]] static QString teamAdminOnlyMessage();
    // Stamps the signature with the current time and stores it; "Signature saved". True once the
    // signature is stored and listed (a refusal or a failing cache gives false, with its banner).
    QCoro::Task<bool> saveSignature(EmailSignature signature);
    // "Signature deleted".
    QCoro::Task<> deleteSignature(EmailSignature signature);

    // --- Triage: workflow actions, undo and bulk actions ---------------------------------------------
    //
    // Each action copies the message's workflow record, changes the fields it owns, stamps it with the
    // current time and saves it through persistWorkflow(); it returns whether the record was saved (a
    // failure shows in the banner and changes nothing else). The four labelled actions push an undo
    // entry and show their label in the toast with its Undo control; the three that leave the view
    // open the next row first. A record shared on the desk reaches the team server in the background.

    // Onto the tray (`trayID`, an identifier or a slug) of the active desk; without a status, mail that
    // was not on the desk needs action and mail on it keeps its status; without a workspace, one it
    // has stays, else the workspace filter's. Plays the action sound.
    QCoro::Task<bool> moveToTray(EmailMessage message, QString trayID,
        std::optional<WorkflowStatus> status = std::nullopt,
        std::optional<QString> workspaceID = std::nullopt);
    // Back on the desk, in its tray (the in-tray when it had none), needing action.
    QCoro::Task<bool> restoreFromCabinet(EmailMessage message);
    // Into the Filing Cabinet, tray and status kept. With archiving on, the saved message is then
    // moved to the account's archive folder on the server and the cache follows it there (its key, the
    // undo entries and the selection); a message whose archived copy cannot be found stays put.
    QCoro::Task<bool> fileToCabinet(EmailMessage message);
    QCoro::Task<bool> returnToReception(EmailMessage message);
    // On the desk with the status (Reception mail takes the analyzer's tray when it has none); the
    // reminder only for `deferred`; a note is stored as given, a blank one clears it, none keeps it.
    QCoro::Task<bool> setStatus(WorkflowStatus status, EmailMessage message,
        std::optional<QDateTime> reminderDate = std::nullopt, std::optional<QString> note = std::nullopt);
    // Making an item private also clears its assignee and responsibility.
    QCoro::Task<bool> setVisibility(CorrespondenceVisibility visibility, EmailMessage message);
    // A member shares the item with them (assigned to me for the current user); none clears the
    // assignee.
    QCoro::Task<bool> assignMember(std::optional<DeskMember> member, EmailMessage message);
    QCoro::Task<bool> setWorkspace(std::optional<QString> workspaceID, EmailMessage message);
    // "Shared with me" also shares the item on the desk.
    QCoro::Task<bool> setResponsibility(ResponsibilityScope responsibility, EmailMessage message);
    // Each text trimmed; a blank one clears its field.
    QCoro::Task<bool> updateItemMetadata(EmailMessage message, std::optional<QString> note,
        std::optional<QString> amount, std::optional<QString> reference);
    QCoro::Task<bool> setStatusNote(std::optional<QString> note, EmailMessage message);
    // Reverts the newest undo entry, whatever the toast shows: the previous record comes back stamped
    // with the current time, so that it also wins over the undone change on the team server, where a
    // shared record is sent like any change; a message moved to the trash moves back where it was,
    // with its record as it was. With an empty stack nothing happens.
    QCoro::Task<> undoLastWorkflowChange();

    // The listed rows of the multiple selection, in list order.
    [[nodiscard]] QList<EmailMessage> selectedMessagesForBulkAction() const;
    // The bulk workflow changes write every row in one transaction, clear the selection, reload, push
    // one undo entry for all the rows, show their notice with its Undo and play the action sound;
    // shared rows then reach the team server one after another in the background. A failing
    // transaction changes nothing and keeps the selection.
    QCoro::Task<> bulkMoveToTray(QString trayID);
    QCoro::Task<> bulkSetStatus(WorkflowStatus status);
    QCoro::Task<> bulkAssignMember(std::optional<DeskMember> member);
    // Never moves anything on the server.
    QCoro::Task<> bulkFileToCabinet();
    // Each row through moveToTrash(), one after the other; no notice.
    QCoro::Task<> bulkMoveToTrash();

    // --- The team session and the team state ---------------------------------------------------------
    //
    // A session is kept across runs: its fields in the preferences with an empty token, the token in the
    // token store. Signing in, registering or resetting a password makes the new session current,
    // stores it, merges the team's state and restarts the event stream with the new token; its failure
    // is thrown to the form unchanged and leaves an earlier session, its storage and its stream alone.

    QCoro::Task<> teamRegister(QString serverURL, QString name, QString email, QString password,
        std::optional<QString> orgName, std::optional<QString> inviteCode);
    QCoro::Task<> teamLogin(QString serverURL, QString email, QString password);
    QCoro::Task<> teamResetPassword(QString serverURL, QString email, QString code, QString newPassword);
    // True when the server says it sent the reset e-mail; errors are thrown. Changes nothing here.
    QCoro::Task<bool> teamForgotPassword(QString serverURL, QString email);
    // The team forms' server checks, shared by the settings window and the welcome sheet. The address a
    // form starts with: the one remembered under "kaplo.team.lastServerURL", else none (an empty text).
    [[nodiscard]] QString lastTeamServerURL() const;
    // Remembers the address a form is about to send to, as the form gives it, whatever the outcome.
    void rememberTeamServer(const QString& serverURL);
    // Whether a password may go to the server without asking the user first: it is the remembered one,
    // the signed-in session's or the invite link's pending server (which the user trusted, or which was
    // familiar). Addresses compare as the team client reads them.
    [[nodiscard]] bool isFamiliarTeamServer(const QString& serverURL) const;
    // The host to show when the user confirms an unfamiliar server; the trimmed text when it names none.
    [[nodiscard]] static QString teamServerHost(const QString& serverURL);
    // Stops the event stream and forgets the session, its members and invites and its storage. Sends
    // nothing; what earlier merges wrote into the cache stays.
    void teamLogout();
    // The invite as the server created it; the invite list is refreshed beside it. Signed out it
    // throws TeamSyncError 401 "Sign in to your Team Server first.".
    QCoro::Task<TeamInvite> teamCreateInvite(
        QString email, QString name, TeamRole role, QList<QString> deskIDs);
    // Signed out these do nothing; a refusal goes to the banner, success merges the team's state. A
    // removal tells the admin which shared accounts' passwords the member had been given.
    QCoro::Task<> teamUpdateMemberRole(TeamMemberSummary member, TeamRole role);
    QCoro::Task<> teamRemoveMember(TeamMemberSummary member);
    // The team server as this computer last heard from it.
    enum class TeamConnection {
        signedOut,  // no team session
        connecting,  // signed in, and the server has not answered yet
        connected,  // the server answered the last call, or took the event stream
        away,  // the server could not be reached: changes wait in the team outbox
    };
    Q_ENUM(TeamConnection)
    [[nodiscard]] TeamConnection teamConnection() const { return teamConnection_; }
    // The changes to shared records that the team server has not acknowledged yet, oldest first: those of
    // the signed-in session and of any earlier one, kept until that session is back.
    [[nodiscard]] const QList<TeamOutboxItem>& teamOutboxItems() const { return teamOutboxItems_; }
    // Sends the signed-in session's waiting changes, oldest first, each once the one before it was
    // acknowledged. A server out of reach ends the walk (the changes wait for the event stream's next
    // connection, the network's return or the next start); a refused change is undone here, with the
    // later changes of its record, and the banner says why; a 401 ends the team's access
    // (endTeamAccess()). One walk runs at a time: asked during one, the running walk goes round again,
    // and the call returns once it has.
    QCoro::Task<> flushTeamOutbox();
    // Folds the team server's snapshot into the cache, the secret store and the lists, one way: it
    // inserts and updates, never deletes, never writes back. Workflows apply only when strictly later
    // than the local record. The team outbox is sent first, so that the snapshot holds what waited here.
    // A failed fetch or reload shows "Team Sync: " and the message in the banner, except a 401, which
    // ends the team's access (see endTeamAccess()); a record that cannot be written is skipped. Signed
    // out it does nothing.
    QCoro::Task<> syncTeamStateFromServer();

    // --- Sending, the outbox and compose drafts -------------------------------------------------------

    // The people whose name or address has words starting as those of `typed`, best first, for the
    // composer's address fields (see MailDatabase::correspondents); none when the cache cannot say.
    QCoro::Task<QList<EmailAddress>> addressOffers(QString typed);

    // How a flush of the outbox was asked for.
    enum class OutboxFlush {
        automatic,  // start-up, the network's return, a wake: skips what a server refused in this run
        retryNow,  // the user's Retry Now: tries every item
    };

    // Sends the message from `account`, with a copy in its Sent folder when that is set and found. Once
    // sent, the answered `originalMessage` is waiting on its reply (when asked), the open thread is
    // reloaded, the toast says "Message sent" and the celebration plays; a copy that could not be kept
    // shows in the banner, the message being sent all the same. A failure that may heal (the network, a
    // server's "try later") queues the message in the outbox with a toast saying so, and the call
    // returns. A refusal that sending again cannot mend is thrown to the caller as its SMTPError and
    // nothing is queued: the sign-in refused, any 5xx refusal, a message that cannot be sent as it
    // stands, or one whose delivery was never confirmed (sending it again could deliver it twice). A
    // message the outbox could not keep is thrown as OutboxError, so that the caller keeps it. The
    // original's workflow is read again from the cache before it is put on Waiting On, so that a
    // change made while the reply was written stays.
    //
    // The message is kept in the outbox, with its Message-ID and Date fixed, before it goes out, and
    // the server's acceptance is kept there before anything else happens, so that a program that ends
    // at any moment sends it once: a send cut short is sent or finished by the next flush. The
    // composer's draft `composeDraftID` goes once the message is accepted or queued (at the next start
    // when the program ended first); a final refusal leaves it.
    QCoro::Task<> sendEmail(IMAPAccount account, QList<EmailAddress> to, QList<EmailAddress> cc,
        QList<EmailAddress> bcc, QString subject, QString textBody, std::optional<QString> htmlBody,
        std::optional<QString> inReplyTo, QList<QString> references, QList<OutgoingAttachment> attachments,
        std::optional<EmailSignature> signature, std::optional<EmailMessage> originalMessage,
        bool markOriginalWaitingOn, std::optional<QString> composeDraftID = std::nullopt);
    // Sends the queued messages, oldest first, when online; each delivered one leaves the outbox with a
    // celebration, each failure counts up its item with its message. One flush runs at a time: asked
    // during one, it returns at once and the running flush walks the queue once more when done, so no
    // message is sent by two flushes. An item a server refused for good (or whose delivery is unknown)
    // is named once in the banner and left alone by the run's later automatic flushes.
    QCoro::Task<> flushOutbox(OutboxFlush kind = OutboxFlush::automatic);
    // Work that quitting waits for: a message being sent, and a flush of the outbox under way. Both
    // announce their changes through workBeforeQuitChanged().
    [[nodiscard]] bool isSendingMail() const { return sendsInFlight_ > 0; }
    [[nodiscard]] bool isFlushingOutbox() const { return isFlushingOutbox_; }
    QCoro::Task<> deleteOutboxItem(OutboxItem item);
    // The composer's saved draft with exactly this identifier (a ComposerContext's id). Follows
    // `composeDrafts`.
    [[nodiscard]] std::optional<ComposeDraft> draft(const QString& id) const;
    // Stores the draft as given (one row per identifier) and puts it into `composeDrafts`; false, with the
    // banner, when the cache did not take it. Saves and deletes reach the cache in call order.
    QCoro::Task<bool> saveComposeDraft(ComposeDraft draft);
    QCoro::Task<bool> deleteComposeDraft(QString id);

    // --- Toasts ------------------------------------------------------------------------------------

    // Shows `text` in the toast for the toast time; a newer text replaces it and restarts the time.
    // `offersUndo` says that this very notice pushed an undo entry, so that the toast shows its Undo
    // control only then.
    void showUndoToast(const QString& text, bool offersUndo = false);
    void dismissUndoToast();
    // While the toast has the keyboard it stays: its time starts again when the keyboard leaves it.
    void holdUndoToast(bool held);

    // --- Notices -----------------------------------------------------------------------------------

    // Puts `text` on top of the notices. A text already shown moves to the top instead of showing
    // twice; an account's notice replaces the one its account reported before.
    void postNotice(const QString& text, const std::optional<QUuid>& accountID = std::nullopt);
    void dismissNotice(const QUuid& id);
    // Takes away what the account's earlier failures reported: it works again.
    void dismissAccountNotices(const QUuid& accountID);

    // --- Start-up ----------------------------------------------------------------------------------

    // Brings a new store to life: wakes due deferred items, loads the desks (the first one replacing a
    // stored active desk that is gone), workspaces, the active desk's trays and members, accounts,
    // signatures, rules, drafts and the outbox; restores the team session and merges it; hooks up
    // notification clicks; loads each account's folders and the first view; starts the background
    // loops; then shows the welcome sheet for a pending invite (the accounts still go live), starts
    // every account (IDLE, the outbox, a sync of each) or asks for a first account. The first failing
    // cache call ends it with its message in the banner. Returns once every account has synced once.
    // No guard: a second call runs every step again.
    QCoro::Task<> bootstrap();

    // --- Composer, invite links and print requests ---------------------------------------------------

    // Opens the composer for a new message from the active desk's first account, else the first
    // account, else none.
    void openNewMessage();
    void openReply(const EmailMessage& message, bool replyAll);
    // The composer opens once the whole message (body, attachments, inline images) is at hand; a
    // message that cannot be read whole opens nothing and says why in the banner.
    void openForward(const EmailMessage& message);
    // Opens the composer (and raises the window) for a "mailto:" link, from the account openNewMessage
    // would choose; a link that cannot be taken changes nothing but the banner.
    void openMailtoLink(const QUrl& url);
    // Reads a "mailto:" link as openMailtoLink does. Reads a "fennowick:" invite link handed over by
    // the desktop: a "code" item (trimmed, upper-cased)
    // becomes the pending invite and shows the welcome sheet, with the window raised. A "server" item
    // is taken only when the team client would speak to it (https, or http to this machine); any other
    // makes the link change nothing but the banner. A server other than the default or the last one
    // used waits in `inviteServerAwaitingConfirmation` until the user confirms it.
    void handleIncomingURL(const QUrl& url);
    // The user trusts the server of the invite link: it becomes `pendingInviteServerURL`.
    void confirmInviteServer();
    // The user does not: the server is dropped, and the earlier `pendingInviteServerURL` stays.
    void declineInviteServer();
    // The reader prints, or exports a PDF of, the open message whenever its counter changes.
    void triggerPrint();
    void triggerPDFExport();

    // --- Diagnostics --------------------------------------------------------------------------------

    // A plain-text summary for support: version, connectivity, team session, desks, stored counts and
    // one line per account with its servers and sync state. Reads the store only.
    [[nodiscard]] QString exportDiagnosticsReport() const;

    // --- Celebrations -------------------------------------------------------------------------------

    // Plays the kind's sound when action sounds are on, then, when animations are on, shows a new
    // banner for the banner time, replacing the one on screen and its timer.
    void triggerCelebration(CelebrationKind kind, const QString& title, const QString& subtitle);
    // Plays a sound for the sound pickers, whether action sounds are on or not.
    void previewSound(const QString& soundName);

    // --- Property values ----------------------------------------------------------------------------

    [[nodiscard]] const QList<Desk>& desks() const { return desks_; }
    [[nodiscard]] const QString& activeDeskID() const { return activeDeskID_; }
    [[nodiscard]] const QList<DeskMember>& deskMembers() const { return deskMembers_; }
    [[nodiscard]] const QList<IMAPAccount>& accounts() const { return accounts_; }
    [[nodiscard]] const QList<BusinessWorkspace>& workspaces() const { return workspaces_; }
    [[nodiscard]] const QList<DeskTray>& trays() const { return trays_; }
    [[nodiscard]] const QList<EmailSignature>& signatures() const { return signatures_; }
    [[nodiscard]] const QList<RoutingRule>& routingRules() const { return routingRules_; }
    [[nodiscard]] const QList<ComposeDraft>& composeDrafts() const { return composeDrafts_; }
    [[nodiscard]] const QList<OutboxItem>& outboxItems() const { return outboxItems_; }
    [[nodiscard]] const FoldersByAccount& foldersByAccount() const { return foldersByAccount_; }
    [[nodiscard]] bool isOnline() const { return isOnline_; }
    [[nodiscard]] const std::optional<TeamSession>& teamSession() const { return teamSession_; }
    [[nodiscard]] const QList<TeamMemberSummary>& teamMembers() const { return teamMembers_; }
    [[nodiscard]] const QList<TeamInvite>& teamInvites() const { return teamInvites_; }
    [[nodiscard]] bool isTeamSyncing() const { return isTeamSyncing_; }
    [[nodiscard]] const SidebarDestination& destination() const { return destination_; }
    [[nodiscard]] const std::optional<QString>& activeWorkspaceFilterID() const
    {
        return activeWorkspaceFilterID_;
    }
    [[nodiscard]] const std::optional<WorkflowStatus>& activeTrayStatusFilter() const
    {
        return activeTrayStatusFilter_;
    }
    [[nodiscard]] const std::optional<CorrespondenceVisibility>& activeVisibilityFilter() const
    {
        return activeVisibilityFilter_;
    }
    [[nodiscard]] ResponsibilityScope activeResponsibilityFilter() const
    {
        return activeResponsibilityFilter_;
    }
    [[nodiscard]] const std::optional<QString>& activeCabinetTrayFilterID() const
    {
        return activeCabinetTrayFilterID_;
    }
    [[nodiscard]] const QString& searchText() const { return searchText_; }
    [[nodiscard]] const DeskDashboardSnapshot& dashboard() const { return dashboard_; }
    [[nodiscard]] const QList<EmailMessage>& messages() const { return messages_; }
    [[nodiscard]] const std::optional<QString>& selectedMessageID() const { return selectedMessageID_; }
    [[nodiscard]] const QSet<QString>& selectedMessageIDs() const { return selectedMessageIDs_; }
    [[nodiscard]] const std::optional<EmailMessage>& selectedMessageDetail() const
    {
        return selectedMessageDetail_;
    }
    [[nodiscard]] const QList<EmailMessage>& selectedThreadMessages() const
    {
        return selectedThreadMessages_;
    }
    [[nodiscard]] bool isLoadingBody() const { return isLoadingBody_; }
    [[nodiscard]] bool isLoadingDetail() const { return isLoadingDetail_; }
    [[nodiscard]] const SyncStates& syncStates() const { return syncStates_; }
    [[nodiscard]] bool hasOlderInInbox() const { return hasOlderInInbox_; }
    [[nodiscard]] bool isLoadingOlder() const { return isLoadingOlder_; }
    // The newest notice's text.
    [[nodiscard]] std::optional<QString> bannerError() const;
    // Newest first.
    [[nodiscard]] const QList<Notice>& notices() const { return notices_; }
    [[nodiscard]] const QSet<QString>& allowRemoteImagesForMessageIDs() const
    {
        return allowRemoteImagesForMessageIDs_;
    }
    [[nodiscard]] bool showRawSourceSheet() const { return showRawSourceSheet_; }
    [[nodiscard]] bool showWelcomeSheet() const { return showWelcomeSheet_; }
    [[nodiscard]] const std::optional<QString>& pendingInviteCode() const { return pendingInviteCode_; }
    [[nodiscard]] const std::optional<QString>& pendingInviteServerURL() const
    {
        return pendingInviteServerURL_;
    }
    [[nodiscard]] const QList<EmailMessage>& messagesAwaitingPermanentDeletion() const
    {
        return messagesAwaitingPermanentDeletion_;
    }
    [[nodiscard]] const std::optional<QUuid>& trashAwaitingEmptying() const { return trashAwaitingEmptying_; }
    [[nodiscard]] const std::optional<QString>& inviteServerAwaitingConfirmation() const
    {
        return inviteServerAwaitingConfirmation_;
    }
    [[nodiscard]] bool showAddAccountSheet() const { return showAddAccountSheet_; }
    [[nodiscard]] const std::optional<IMAPAccount>& editingAccount() const { return editingAccount_; }
    [[nodiscard]] bool showAddDeskSheet() const { return showAddDeskSheet_; }
    [[nodiscard]] bool showAddTraySheet() const { return showAddTraySheet_; }
    [[nodiscard]] bool showAddWorkspaceSheet() const { return showAddWorkspaceSheet_; }
    [[nodiscard]] const std::optional<Desk>& editingDesk() const { return editingDesk_; }
    [[nodiscard]] const std::optional<DeskTray>& editingTray() const { return editingTray_; }
    [[nodiscard]] const std::optional<BusinessWorkspace>& editingWorkspace() const
    {
        return editingWorkspace_;
    }
    [[nodiscard]] bool showEndDaySheet() const { return showEndDaySheet_; }
    [[nodiscard]] const std::optional<ComposerContext>& composerContext() const { return composerContext_; }
    [[nodiscard]] const QList<WorkflowUndoEntry>& undoStack() const { return undoStack_; }
    [[nodiscard]] const std::optional<QString>& undoToastMessage() const { return undoToastMessage_; }
    [[nodiscard]] bool undoToastOffersUndo() const { return undoToastOffersUndo_; }
    [[nodiscard]] const std::optional<CelebrationBanner>& activeCelebration() const
    {
        return activeCelebration_;
    }
    [[nodiscard]] qint64 printRequestID() const { return printRequestID_; }
    [[nodiscard]] qint64 pdfExportRequestID() const { return pdfExportRequestID_; }
    [[nodiscard]] bool blockRemoteImagesByDefault() const { return blockRemoteImagesByDefault_; }
    [[nodiscard]] bool compactRows() const { return compactRows_; }
    [[nodiscard]] bool plainTextInFixedWidth() const { return plainTextInFixedWidth_; }
    // The list shows one row per conversation, its newest message, with how many of the list's
    // messages it holds; the reader opens it to all of them.
    [[nodiscard]] bool showsConversations() const { return showsConversations_; }
    // How many of the list's messages the conversation of a row holds: 1 unless showsConversations.
    [[nodiscard]] qsizetype conversationCount(const QString& messageID) const
    {
        return conversationCounts_.value(messageID, 1);
    }
    [[nodiscard]] SearchSource searchSource() const { return searchSource_; }
    [[nodiscard]] bool archiveOnServerWhenFiling() const { return archiveOnServerWhenFiling_; }
    [[nodiscard]] bool saveSentToIMAP() const { return saveSentToIMAP_; }
    [[nodiscard]] bool enableNotifications() const { return enableNotifications_; }
    [[nodiscard]] const QString& newMailSoundName() const { return newMailSoundName_; }
    [[nodiscard]] bool enableActionSounds() const { return enableActionSounds_; }
    [[nodiscard]] const QString& actionSoundName() const { return actionSoundName_; }
    [[nodiscard]] const QString& celebrationSoundName() const { return celebrationSoundName_; }
    [[nodiscard]] bool enableCelebrationAnimations() const { return enableCelebrationAnimations_; }
    [[nodiscard]] DockBadgeMode dockBadgeMode() const { return dockBadgeMode_; }
    [[nodiscard]] bool hasCompletedOnboarding() const { return hasCompletedOnboarding_; }
    [[nodiscard]] const QString& googleOAuthClientID() const { return googleOAuthClientID_; }
    [[nodiscard]] const QString& microsoftOAuthClientID() const { return microsoftOAuthClientID_; }

    // --- Assignments --------------------------------------------------------------------------------

    void setDesks(const QList<Desk>& value);
    void setActiveDeskID(const QString& value);
    void setDeskMembers(const QList<DeskMember>& value);
    void setAccounts(const QList<IMAPAccount>& value);
    void setWorkspaces(const QList<BusinessWorkspace>& value);
    void setTrays(const QList<DeskTray>& value);
    void setSignatures(const QList<EmailSignature>& value);
    void setRoutingRules(const QList<RoutingRule>& value);
    void setComposeDrafts(const QList<ComposeDraft>& value);
    void setOutboxItems(const QList<OutboxItem>& value);
    void setFoldersByAccount(const FoldersByAccount& value);
    void setIsOnline(bool value);
    void setTeamSession(const std::optional<TeamSession>& value);
    void setTeamMembers(const QList<TeamMemberSummary>& value);
    void setTeamInvites(const QList<TeamInvite>& value);
    void setIsTeamSyncing(bool value);
    void setTeamConnection(TeamConnection value);
    void setTeamOutboxItems(const QList<TeamOutboxItem>& value);
    void setDestination(const SidebarDestination& value);
    void setActiveWorkspaceFilterID(const std::optional<QString>& value);
    void setActiveTrayStatusFilter(const std::optional<WorkflowStatus>& value);
    void setActiveVisibilityFilter(const std::optional<CorrespondenceVisibility>& value);
    void setActiveResponsibilityFilter(ResponsibilityScope value);
    void setActiveCabinetTrayFilterID(const std::optional<QString>& value);
    void setSearchText(const QString& value);
    void setDashboard(const DeskDashboardSnapshot& value);
    void setMessages(const QList<EmailMessage>& value);
    void setSelectedMessageID(const std::optional<QString>& value);
    void setSelectedMessageIDs(const QSet<QString>& value);
    void setSelectedMessageDetail(const std::optional<EmailMessage>& value);
    void setSelectedThreadMessages(const QList<EmailMessage>& value);
    void setIsLoadingBody(bool value);
    void setIsLoadingDetail(bool value);
    void setSyncStates(const SyncStates& value);
    void setHasOlderInInbox(bool value);
    void setIsLoadingOlder(bool value);
    // A text posts a notice (postNotice()); none dismisses them all.
    void setBannerError(const std::optional<QString>& value);
    // Also announces the banner's text when the newest notice changed.
    void setNotices(const QList<Notice>& value);
    void setAllowRemoteImagesForMessageIDs(const QSet<QString>& value);
    void setShowRawSourceSheet(bool value);
    void setShowWelcomeSheet(bool value);
    void setPendingInviteCode(const std::optional<QString>& value);
    void setPendingInviteServerURL(const std::optional<QString>& value);
    void setMessagesAwaitingPermanentDeletion(const QList<EmailMessage>& value);
    void setTrashAwaitingEmptying(const std::optional<QUuid>& value);
    void setInviteServerAwaitingConfirmation(const std::optional<QString>& value);
    void setShowAddAccountSheet(bool value);
    void setEditingAccount(const std::optional<IMAPAccount>& value);
    void setShowAddDeskSheet(bool value);
    void setShowAddTraySheet(bool value);
    void setShowAddWorkspaceSheet(bool value);
    void setEditingDesk(const std::optional<Desk>& value);
    void setEditingTray(const std::optional<DeskTray>& value);
    void setEditingWorkspace(const std::optional<BusinessWorkspace>& value);
    void setShowEndDaySheet(bool value);
    void setComposerContext(const std::optional<ComposerContext>& value);
    void setUndoStack(const QList<WorkflowUndoEntry>& value);
    void setUndoToastMessage(const std::optional<QString>& value);
    void setUndoToastOffersUndo(bool value);
    void setActiveCelebration(const std::optional<CelebrationBanner>& value);
    void setPrintRequestID(qint64 value);
    void setPdfExportRequestID(qint64 value);
    void setBlockRemoteImagesByDefault(bool value);
    void setCompactRows(bool value);
    void setPlainTextInFixedWidth(bool value);
    void setShowsConversations(bool value);
    void setSearchSource(SearchSource value);
    void setArchiveOnServerWhenFiling(bool value);
    void setSaveSentToIMAP(bool value);
    void setEnableNotifications(bool value);
    void setNewMailSoundName(const QString& value);
    void setEnableActionSounds(bool value);
    void setActionSoundName(const QString& value);
    void setCelebrationSoundName(const QString& value);
    void setEnableCelebrationAnimations(bool value);
    void setDockBadgeMode(DockBadgeMode value);
    void setHasCompletedOnboarding(bool value);
    void setGoogleOAuthClientID(const QString& value);
    void setMicrosoftOAuthClientID(const QString& value);

Q_SIGNALS:
    void workBeforeQuitChanged();
    void desksChanged();
    void activeDeskIDChanged();
    void deskMembersChanged();
    void accountsChanged();
    void workspacesChanged();
    void traysChanged();
    void signaturesChanged();
    void routingRulesChanged();
    void composeDraftsChanged();
    void outboxItemsChanged();
    void foldersByAccountChanged();
    void isOnlineChanged();
    void teamSessionChanged();
    void teamMembersChanged();
    void teamInvitesChanged();
    void isTeamSyncingChanged();
    void teamConnectionChanged();
    void teamOutboxItemsChanged();
    void destinationChanged();
    void activeWorkspaceFilterIDChanged();
    void activeTrayStatusFilterChanged();
    void activeVisibilityFilterChanged();
    void activeResponsibilityFilterChanged();
    void activeCabinetTrayFilterIDChanged();
    void searchTextChanged();
    void dashboardChanged();
    void messagesChanged();
    void selectedMessageIDChanged();
    void selectedMessageIDsChanged();
    void selectedMessageDetailChanged();
    void selectedThreadMessagesChanged();
    void isLoadingBodyChanged();
    void isLoadingDetailChanged();
    void syncStatesChanged();
    void hasOlderInInboxChanged();
    void isLoadingOlderChanged();
    void bannerErrorChanged();
    void noticesChanged();
    void allowRemoteImagesForMessageIDsChanged();
    void showRawSourceSheetChanged();
    void showWelcomeSheetChanged();
    void pendingInviteCodeChanged();
    void pendingInviteServerURLChanged();
    void messagesAwaitingPermanentDeletionChanged();
    void trashAwaitingEmptyingChanged();
    void inviteServerAwaitingConfirmationChanged();
    void showAddAccountSheetChanged();
    void editingAccountChanged();
    void showAddDeskSheetChanged();
    void showAddTraySheetChanged();
    void showAddWorkspaceSheetChanged();
    void editingDeskChanged();
    void editingTrayChanged();
    void editingWorkspaceChanged();
    void showEndDaySheetChanged();
    void composerContextChanged();
    void undoStackChanged();
    void undoToastMessageChanged();
    // New mail reached the inbox in one sync: `count` messages, said once for the batch.
    void newMailArrived(int count);
    void undoToastOffersUndoChanged();
    void activeCelebrationChanged();
    void printRequestIDChanged();
    void pdfExportRequestIDChanged();
    void blockRemoteImagesByDefaultChanged();
    void compactRowsChanged();
    void plainTextInFixedWidthChanged();
    void showsConversationsChanged();
    void searchSourceChanged();
    void archiveOnServerWhenFilingChanged();
    void saveSentToIMAPChanged();
    void enableNotificationsChanged();
    void newMailSoundNameChanged();
    void enableActionSoundsChanged();
    void actionSoundNameChanged();
    void celebrationSoundNameChanged();
    void enableCelebrationAnimationsChanged();
    void dockBadgeModeChanged();
    void hasCompletedOnboardingChanged();
    void googleOAuthClientIDChanged();
    void oauthSignInWaitChanged();
    void microsoftOAuthClientIDChanged();

private:
    void endOAuthSignInWait();
    // Stores `value` and announces it when it differs from the stored one.
    template <typename T> void assign(T& field, const T& value, void (MailStore::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
    }
    void writePreference(QLatin1StringView key, const QVariant& value);
    // Shows the count that `dockBadgeMode` picks from `dashboard` on the launcher.
    void refreshDockBadge();

    // Runs `work` with the cache on the database thread, after every call queued before it, and gives
    // a future of its CallOutcome; the awaiting coroutine resumes on the main thread and checks its
    // QPointer to the store first. Await the future (and a coroutine given arguments) from a named
    // variable: GCC 12 destroys the temporaries of a co_await expression, a lambda's captures among
    // them, twice.
    template <typename Work> auto onDatabase(Work work)
    {
        return databaseQueue_.run([&database = database(), work = std::move(work)] {
            return catchingOutcome([&] { return work(database); });
        });
    }
    // The same with the sync service, on a thread of its own: network calls block for long and may
    // overlap, and the cache calls must not wait behind them.
    template <typename Work> auto onService(Work work)
    {
        return QtConcurrent::run(&servicePool_, [&service = syncService_, work = std::move(work)] {
            return catchingOutcome([&] { return work(service); });
        });
    }
    [[nodiscard]] MailDatabase& database() const;
    // Runs one team-server call on a worker thread and gives a future of its CallOutcome.
    template <typename Work> static auto onTeamServer(Work work)
    {
        return QtConcurrent::run(QThreadPool::globalInstance(),
            [work = std::move(work)]() mutable { return catchingOutcome(work); });
    }

    // Administration of desks, trays, workspaces, rules and signatures.
    [[nodiscard]] bool isSharedDesk(const QString& deskID) const;
    // The next sort order after the highest of `items` (`whenEmpty` for none); none, with a banner,
    // when it would not fit the cache's 32-bit column.
    template <typename Item>
    std::optional<qint64> nextSortOrder(const QList<Item>& items, qint64 whenEmpty, const QString& what)
    {
        const auto highest = std::max_element(items.cbegin(), items.cend(),
            [](const Item& left, const Item& right) { return left.sortOrder < right.sortOrder; });
        if (highest == items.cend())
            return whenEmpty;
        return sortOrderAfter(highest->sortOrder, what);
    }
    std::optional<qint64> sortOrderAfter(qint64 highest, const QString& what);
    // Each reads its list from the cache again and shows it; false when the store is gone or the read
    // failed, which the banner shows.
    QCoro::Task<bool> reloadDesks();
    QCoro::Task<bool> reloadTrays(QString deskID);
    QCoro::Task<bool> reloadWorkspaces();
    QCoro::Task<bool> reloadDeskMembers(QString deskID);
    // One cache call whose result `apply` stores; false, with the banner, when it fails.
    template <typename Value>
    QCoro::Task<bool> loadFromCache(
        std::function<Value(MailDatabase&)> load, std::function<void(const Value&)> apply)
    {
        const QPointer self(this);
        const auto call = onDatabase(std::move(load));
        const auto loaded = co_await call;
        if (!self || !succeeded(loaded))
            co_return false;
        apply(*loaded);
        co_return true;
    }
    // Whether a cache call succeeded; a failure shows its message in the banner.
    template <typename T> bool succeeded(const CallOutcome<T>& outcome)
    {
        if (!outcome)
            setBannerError(outcome.errorMessage());
        return static_cast<bool>(outcome);
    }
    // The steps of creating and updating a desk from its cache write to its mirror on the team server;
    // false when the write or the reload failed, or the store went meanwhile.
    QCoro::Task<bool> storeDesk(Desk desk, bool isNew);
    // The steps of adding and updating a tray from its cache write on.
    QCoro::Task<> storeTray(DeskTray tray);
    // The steps of adding and updating a workspace from its cache write on.
    QCoro::Task<> storeWorkspace(BusinessWorkspace workspace);
    // Under the mirror rule for an item shared or not, keeps the change in the team outbox and starts
    // sending it; the caller does not wait for the server. Reads the store only before it suspends.
    QCoro::Task<> mirror(bool itemIsShared, TeamOutboxItem change);
    // An account whose desk is shared and whose mail is shared on it goes to the team; the team keeps one
    // that stops being so, and the administrator is told. Password accounts only: a provider's sign-in
    // cannot be handed on.
    [[nodiscard]] bool isTeamSharedAccount(const IMAPAccount& account) const;
    // `wasShared`: the account went to the team before its change (or its desk's); `previous` is the
    // account as it was, for the undo of a refusal.
    QCoro::Task<> mirrorAccountSharing(
        bool wasShared, IMAPAccount account, std::optional<IMAPAccount> previous);
    // True, with the banner's message, when the user may not make a change to a shared record.
    bool refusesTeamRecordChange(bool mayChange);
    // A desk that has just become shared brings its trays, built-in ones included, to the team.
    QCoro::Task<> shareDeskTrays(QString deskID);
    // The team merge's last step on the cache: the team's snapshot is the truth for what it shares, so
    // a shared record that an earlier snapshot held and `now` lacks is removed here. `now` is then
    // remembered, with every record whose removal failed, for the next run.
    QCoro::Task<> removeWithdrawnTeamRecords(teamMerge::SharedRecordIDs now);
    // The shared records of the team's last merged snapshot (none before the first).
    [[nodiscard]] std::optional<teamMerge::SharedRecordIDs> storedTeamRecords() const;
    void storeTeamRecords(const teamMerge::SharedRecordIDs& records);
    // After the active desk or a tray on screen went: the first desk, or the desk overview.
    void leaveRemovedPlaces();
    // Navigation: one reload posted to the main thread, for every request made before it starts.
    void requestReload();
    // The list query of the navigation state; none when the overview has nothing to search.
    [[nodiscard]] std::optional<CorrespondenceQuery> activeViewQuery() const;
    // The rows, newest first, with each conversation's newest row alone; counts them in
    // conversationCounts_.
    [[nodiscard]] QList<EmailMessage> foldConversations(const QList<EmailMessage>& rows);
    // The most rows a list loads.
    static constexpr qint64 listLimit = 500;
    // After a reload: the open message's row refreshes the reader, keeping a loaded body.
    void refreshReaderFromList();
    void celebrateClearedCounts(qint64 receptionBefore, qint64 needsActionBefore);
    QCoro::Task<> loadTraysAndMembersThenReload(QString deskID);

    // Triage.
    // The one save path of a single message's workflow change: the cache, then the undo entry and
    // toast (with a label), the team server (in the background), the reader, the advance to the next
    // row (`advanceIfLeavingView`) and the reload. Returns whether the cache took it.
    QCoro::Task<bool> persistWorkflow(CorrespondenceWorkflow workflow, EmailMessage message,
        bool advanceIfLeavingView, std::optional<QString> undoLabel);
    // The fields an action sets, applied to a workflow record. It runs on the cache's worker: what it
    // needs of the store it takes by value when it is made.
    using WorkflowChange = std::function<CorrespondenceWorkflow(CorrespondenceWorkflow)>;
    // persistWorkflow() for a change, made to the message's newest record in the cache (the message's
    // own record when it has none) with no other write in between; the undo entry keeps the record as
    // it was just before. The record written, or none when the cache refused it.
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persistChange(EmailMessage message,
        WorkflowChange change, bool advanceIfLeavingView, std::optional<QString> undoLabel);
    // An edit: the change, stamped now, saved without an undo entry or an advance.
    QCoro::Task<bool> persistEdit(EmailMessage message, WorkflowChange change);
    // What a status given to `message` does: the desk's active identifier, and Reception mail onto the
    // desk, with the analyzer's tray when it has none.
    [[nodiscard]] WorkflowChange statusChange(const EmailMessage& message, WorkflowStatus status) const;
    // `workflow` of `message` as statusChange() makes it.
    [[nodiscard]] CorrespondenceWorkflow onDeskWithStatus(
        const EmailMessage& message, CorrespondenceWorkflow workflow, WorkflowStatus status) const;
    // Keeps the records shared on the desk in the team outbox, in the given order, for the session of
    // this moment; `previous` holds the records as they were, where known, for the undo of a refusal.
    void sendSharedWorkflows(
        const QList<WorkflowUpdate>& updates, const QList<WorkflowUpdate>& previous = {});
    // The archive step of fileToCabinet().
    QCoro::Task<> archiveFiledMessage(EmailMessage message);
    // The undo entries and the selection follow `message` to its new place in the cache.
    void followArchivedMessage(const EmailMessage& message, const QString& folderName, quint32 uid);
    QCoro::Task<> applyBulkWorkflowUpdates(
        QList<WorkflowUpdate> updates, QList<EmailMessage> rows, QString label);
    // Pushes the entry (the oldest beyond 30 goes) and shows its label with Undo.
    void pushUndoEntry(WorkflowUndoEntry entry);
    void playActionSound();

    // Sending.
    // The IMAP name of the account's Sent folder among its known folders, if any.
    [[nodiscard]] std::optional<QString> sentFolderName(const QUuid& accountID) const;
    // One walk of the outbox for flushOutbox().
    QCoro::Task<> walkOutbox(OutboxFlush kind);
    void setFlushingOutbox(bool flushing);
    // Replaces `outboxItems` with the cache's outbox; `fallback` when the cache fails.
    QCoro::Task<> reloadOutboxItems(std::optional<QList<OutboxItem>> fallback);
    // Writes a new or counted-up item and reloads `outboxItems`; the failure's message when the cache
    // did not take it.
    QCoro::Task<std::optional<QString>> storeOutboxItem(OutboxItem item);
    // Shows in the banner which copy of a sent message is missing, if one is.
    void reportMissingCopies(const SendEmailResult& result);
    // Sends a message the outbox keeps (`isQueued`), or else the draft alone, on the service's pool.
    QCoro::Task<SendAttempt> attemptDelivery(IMAPAccount account, OutboxItem item, bool isQueued);
    // After the server accepted an item: the item is gone, or goes now when its local copy failed (the
    // banner says so); one the cache keeps all the same is never sent again by this run.
    QCoro::Task<> settleDeliveredItem(OutboxItem item, SendEmailResult result);
    // The cache write of the draft `id`, then `composeDrafts` holding `saved` in its place, or no longer
    // holding it without; a failure ends it in the banner.
    // Opens the composer for the forward of the message as the cache or the server holds it whole.
    QCoro::Task<> forwardWhole(EmailMessage message);
    QCoro::Task<bool> changeComposeDrafts(
        std::function<void(MailDatabase&)> write, QString id, std::optional<ComposeDraft> saved);

    // The reader and the marks.
    [[nodiscard]] std::optional<IMAPAccount> account(const QUuid& id) const;
    QCoro::Task<> loadFullDetailAndMarkRead(EmailMessage message);
    QCoro::Task<> showThread(EmailMessage message);
    enum class MessageMark { read, flagged };
    // The steps of setRead() and toggleFlagged(): the row and the reader at once, then the service.
    QCoro::Task<> setMark(MessageMark mark, bool on, EmailMessage message);
    // The account's trash folder: from memory, else from the cache, else from the server (kept in
    // `foldersByAccount`). Its IMAP name, none when the account's folders hold no trash folder, or the
    // message of the failure when the folders could not be learnt.
    QCoro::Task<CallOutcome<std::optional<QString>>> trashFolderName(IMAPAccount account);
    // Takes the message's rows out of the list and opens the next one when it was open; returns the
    // row it stood in (-1 when it was not listed), for putBackIntoList().
    qsizetype takeOutOfList(const EmailMessage& message);
    void putBackIntoList(const EmailMessage& message, qsizetype formerRow);
    // The service moves the message into `trash` or, with none, deletes it for good; then the view
    // reloads, or a refusal shows in the banner and the account syncs again.
    QCoro::Task<> removeOnServer(IMAPAccount account, EmailMessage message, std::optional<QString> trash);
    // Undoes the move of `moved` to the trash or another folder: its copy moves back to where it was,
    // with its record as it was.
    QCoro::Task<> undoMove(MovedMessage moved);
    // The steps of the moves back from the trash or another folder (`moved.folderName`): the service's
    // move on a worker, then the view; a refusal or a copy that cannot be found shows in the banner.
    QCoro::Task<> putBack(IMAPAccount account, EmailMessage moved, QString destination);
    // The record of a message moved to `folderName` as `uid`: mail not on the desk is filed as mail
    // arriving in that folder is, so that mail moved out of the inbox leaves Reception and mail moved
    // into it waits there again.
    QCoro::Task<> fileMovedMessage(EmailMessage message, QString folderName, quint32 uid);
    // Syncs the shown folder when it is one of `account`'s and not its inbox, which syncs anyway.
    QCoro::Task<> syncShownFolder(IMAPAccount account);
    // Syncs the folder's newest mail and counters, then shows them; a failure shows in the banner.
    QCoro::Task<> refreshFolder(IMAPAccount account, QString folderName);

    // Account sync. With the account's folder list known from an earlier sync, the inbox is synced
    // before the folder list: new mail is what the user waits for, and the list's sign-in and STATUS
    // round trips would otherwise come first. A first sync needs the list to find the inbox.
    QCoro::Task<> syncAccount(IMAPAccount account);
    // The steps of syncAccount(): each stores what the service returns and gives it, or none, with the
    // account's error state and the banner set, when the service failed or the store is gone.
    QCoro::Task<std::optional<QList<MailboxFolder>>> syncFolderList(IMAPAccount account);
    QCoro::Task<std::optional<FolderSyncResult>> syncInbox(IMAPAccount account, QString inboxName);
    void failSync(const IMAPAccount& account, const QString& message);
    // A failed operation on the account's mail, named with the account and its server. Unlike a failed
    // sync it stays after the account's next good sync, which does not undo it.
    void postAccountNotice(const IMAPAccount& account, const QString& message);
    [[nodiscard]] static QString noticeOfAccount(const IMAPAccount& account, const QString& message);
    void setSyncState(const QUuid& accountID, const SyncState& state);
    void setFolders(const QUuid& accountID, const QList<MailboxFolder>& folders);
    // For the sync worker: reloads the view on the main thread and returns when that has ended, or at
    // once when the store is gone.
    [[nodiscard]] std::function<void()> reloadAfterEachBatch();
    void announceNewMail(const FolderSyncResult& inboxResult);
    // The IMAP name of the account's inbox among its known folders; "INBOX" when none is known.
    [[nodiscard]] QString knownInboxName(const QUuid& accountID) const;

    // Live updates: IDLE, the network and wake-ups, due deferred items.
    //
    // Stops the account's watch, if any, and starts a new one of its inbox with these settings.
    void startIdleForAccount(const IMAPAccount& account);
    // Main thread: the watch saw a change, or the backstop found the account at rest. The account's
    // held sync is let go (it runs to its end) and a fresh one is held in its place.
    void handleIdleEvent(const IMAPAccount& account);
    // Installs a network path monitor and a wake observer; earlier ones stay installed.
    void startConnectivityObservers();
    void handlePathUpdate(bool satisfied);
    // Returns due deferred items, restarts every IDLE watch, syncs every account and, signed in to a
    // team, merges the team's state; never fails.
    QCoro::Task<> handleSystemWakeOrReconnect();
    // Starts a new watch of every account, then sends the outbox and syncs every account.
    QCoro::Task<> watchSendAndSyncEveryAccount();
    // Every interval of boot time (asleep included) returns due deferred items, reloading the view
    // when any came back. Replaces a loop already running.
    void startDeferredWakeLoop();
    // When the open found the cache due for a full check, reads the whole file on a thread of its own
    // (the window and the cache stay in use); a damaged file puts the cache's damage message in the
    // banner, and the next start rebuilds it.
    void checkCacheInBackgroundIfDue();
    QCoro::Task<> wakeDueDeferredItemsThenContinue(QPointer<BootTimeTimer> loop);
    // Every backstop interval, syncs each account that is not syncing already, while online.
    void startBackstopSync();
    void syncAccountsAtRest();

    // Accounts: the steps after a new account is stored, from its listing on.
    // `sharesPassword`: a password signs the account in, which the team may be handed.
    QCoro::Task<> goLiveWithNewAccount(IMAPAccount account, bool sharesPassword);
    // onService() and onDatabase() for the operations that throw to their caller: the error reaches the
    // awaiting coroutine as itself.
    template <typename Work> auto throwingOnService(Work work)
    {
        return QtConcurrent::run(
            &servicePool_, [&service = syncService_, work = std::move(work)] { return work(service); });
    }
    template <typename Work> auto throwingOnDatabase(Work work)
    {
        return databaseQueue_.run(
            [&database = database(), work = std::move(work)] { return work(database); });
    }

    // Start-up. Each loading step stores what the cache gives and is false, with the banner set, at
    // the first failing cache call.
    QCoro::Task<bool> loadDeskStructureAndMailData();
    QCoro::Task<bool> loadFoldersOfEveryAccount();
    // After the desks are loaded: the first desk replaces an active desk that is gone.
    void adoptFirstDeskIfActiveIsGone();
    // The first view once start-up has loaded: reached through a notification click.
    void installNotificationOpenHandler();
    QCoro::Task<> openNotificationMessage(QString id);

    // The team session.
    // The shared tail of the three sign-in operations: `signIn` runs on a worker thread.
    QCoro::Task<> adoptTeamSession(std::function<TeamSession()> signIn);
    // Reads the stored session and its token; none of either, or an empty token, restores nothing.
    // A session signed in meanwhile is kept. Start-up awaits it.
    QCoro::Task<> restoreTeamSessionIfAvailable();
    QCoro::Task<> persistTeamSession(TeamSession session);
    // The token store's calls run one at a time, in call order, off the main thread; failures are
    // dropped.
    QFuture<void> saveTeamTokenToKeychain(TeamSession session);
    QFuture<std::optional<QString>> loadTeamTokenFromKeychain();
    QFuture<void> deleteTeamTokenFromKeychain();
    // Restarts the event stream with the current session; signed out it only stops the old one.
    void startTeamEventStream();
    void stopTeamEventStream();
    QCoro::Task<> changeTeamMember(std::function<void(const TeamSession&)> change);
    // After the server removed a member: the shared accounts they could read have passwords to change.
    void warnOfHandedPasswords(const TeamMemberSummary& member);

    // The team outbox (MailStoreTeamOutbox.cpp).
    // Starts a walk for the signed-in session's change while the cache keeps it: the change never waits
    // behind mail being stored. Until it is kept, the list holds it under a provisional (negative)
    // sequence.
    QCoro::Task<> queueTeamChange(TeamOutboxItem change);
    QCoro::Task<> walkTeamOutbox();
    // Takes the changes out of the cache and the list.
    QCoro::Task<> forgetTeamChanges(QList<qint64> sequences);
    // The cache's sequences of the listed ones; changes not kept yet have none.
    [[nodiscard]] QList<qint64> keptTeamSequences(const QList<qint64>& sequences) const;
    QCoro::Task<> undoRefusedTeamChange(TeamOutboxItem item, QString reason);
    // Reads every list a team change may touch from the cache again, and the view.
    QCoro::Task<> reloadTeamRecordLists();
    // The snapshot of the session's team; none when the fetch failed, which sets the connection (away,
    // or the end of the team's access on a 401) and names its failure in the banner.
    QCoro::Task<std::optional<TeamSyncPayload>> fetchTeamSnapshot(TeamSession session);
    // The snapshot without the records that have changes waiting here: the server has not had them, and
    // its older record must not undo them.
    [[nodiscard]] TeamSyncPayload withoutWaitingChanges(TeamSyncPayload snapshot) const;
    // Main thread: what the event stream learnt of its server.
    void handleTeamStreamState(TeamStreamState state);
    // The server no longer takes the session (a password changed elsewhere, or the member removed):
    // signs out with `reason` in the banner, and drops the desks and shared accounts the team handed to
    // this computer, the accounts' passwords with them.
    QCoro::Task<> endTeamAccess(QString reason);

    IMAPSyncService& syncService_;
    std::unique_ptr<QSettings> settings_;
    NotificationAndSoundManager& desktop_;
    MailStoreTimings timings_;
    std::function<QDateTime()> now_;
    std::function<bool(const QUrl&)> openURL_;
    std::function<void()> raiseWindow_;
    // Stops the browser sign-in under way; shared with its worker, which may outlive a new sign-in.
    std::shared_ptr<std::stop_source> oauthStop_;
    std::optional<OAuthSignInWait> oauthSignInWait_;

    // The observable state, in declared order.
    QList<Desk> desks_ {};  // all desks
    QString activeDeskID_ {};  // the desk the window shows
    QList<DeskMember> deskMembers_ {};  // members of the active desk
    QList<IMAPAccount> accounts_ {};  // all mail accounts
    QList<BusinessWorkspace> workspaces_ {};  // all workspaces
    QList<DeskTray> trays_ {};  // trays of the active desk
    QList<EmailSignature> signatures_ {};  // all signatures
    QList<RoutingRule> routingRules_ {};  // routing rules of all desks
    QList<ComposeDraft> composeDrafts_ {};  // saved composer drafts
    QList<OutboxItem> outboxItems_ {};  // queued unsent mail
    FoldersByAccount foldersByAccount_ {};  // cached folders per account
    bool isOnline_ { true };  // whether the network can be used
    std::optional<TeamSession> teamSession_ {};  // the signed-in team server; none means local only
    QList<TeamMemberSummary> teamMembers_ {};  // the team's members from the last team sync
    QList<TeamInvite> teamInvites_ {};  // open invites, listed for admins
    bool isTeamSyncing_ { false };  // a team-state merge is running
    TeamConnection teamConnection_ { TeamConnection::signedOut };  // the team server as last heard
    QList<TeamOutboxItem> teamOutboxItems_ {};  // team changes the server has not acknowledged
    SidebarDestination destination_ {};  // what the list shows
    std::optional<QString> activeWorkspaceFilterID_ {};  // workspace filter
    std::optional<WorkflowStatus> activeTrayStatusFilter_ {};  // status filter of a tray
    std::optional<CorrespondenceVisibility> activeVisibilityFilter_ {};  // visibility filter
    ResponsibilityScope activeResponsibilityFilter_ {
        ResponsibilityScope::unassigned
    };  // responsibility filter; `unassigned` filters nothing
    std::optional<QString> activeCabinetTrayFilterID_ {};  // tray filter of the Filing Cabinet
    QString searchText_ {};  // the list's search field
    DeskDashboardSnapshot dashboard_ {};  // counts of the active desk
    QList<EmailMessage> messages_ {};  // rows of the list
    std::optional<QString> selectedMessageID_ {};  // the message in the reader
    QSet<QString> selectedMessageIDs_ {};  // the list's multiple selection
    std::optional<EmailMessage>
        selectedMessageDetail_ {};  // the message in the reader, with its body once loaded
    QList<EmailMessage> selectedThreadMessages_ {};  // the selected message's thread
    bool isLoadingBody_ { false };  // a full body is being fetched
    // The reader holds the list row of a message whose cached body and thread are being read.
    bool isLoadingDetail_ { false };
    SyncStates syncStates_ {};  // each account's sync indicator
    bool hasOlderInInbox_ { false };  // the server holds older inbox messages than the cache
    bool isLoadingOlder_ { false };  // older inbox messages are being loaded
    QList<Notice> notices_ {};  // the main window's error banner, newest first
    QSet<QString> allowRemoteImagesForMessageIDs_ {};  // messages whose remote images the reader shows
    bool showRawSourceSheet_ { false };  // the raw-headers sheet is shown
    bool showWelcomeSheet_ { false };  // the first-run welcome sheet is shown
    std::optional<QString> pendingInviteCode_ {};  // invite code from an invite link
    std::optional<QString> pendingInviteServerURL_ {};  // team-server address from an invite link
    QList<EmailMessage> messagesAwaitingPermanentDeletion_ {};  // trashed where no trash folder exists
    std::optional<QUuid> trashAwaitingEmptying_ {};  // the account whose trash the user asked to empty
    std::optional<QString>
        inviteServerAwaitingConfirmation_ {};  // an invite link's unfamiliar team server, not yet trusted
    bool showAddAccountSheet_ { false };  // the account sheet is shown
    std::optional<IMAPAccount>
        editingAccount_ {};  // the account the account sheet edits; none means a new one
    bool showAddDeskSheet_ { false };  // the desk sheet is shown
    bool showAddTraySheet_ { false };  // the tray sheet is shown
    bool showAddWorkspaceSheet_ { false };  // the workspace sheet is shown
    std::optional<Desk> editingDesk_ {};  // the desk the desk sheet edits; none means a new one
    std::optional<DeskTray> editingTray_ {};  // the tray the tray sheet edits; none means a new one
    std::optional<BusinessWorkspace>
        editingWorkspace_ {};  // the workspace the workspace sheet edits; none means a new one
    bool showEndDaySheet_ { false };  // the End Day review is shown
    // the composer last asked for; each assignment opens its window, or raises it when open
    std::optional<ComposerContext> composerContext_ {};
    QList<WorkflowUndoEntry> undoStack_ {};  // undoable workflow changes, newest last
    std::optional<QString> undoToastMessage_ {};  // text of the undo or status toast
    bool undoToastOffersUndo_ { false };  // the toast's notice pushed an undo entry
    std::optional<CelebrationBanner> activeCelebration_ {};  // the celebration banner shown
    qint64 printRequestID_ { 0 };  // the reader prints when it changes
    qint64 pdfExportRequestID_ { 0 };  // the reader exports a PDF when it changes
    bool blockRemoteImagesByDefault_ {};
    bool compactRows_ {};
    bool plainTextInFixedWidth_ {};
    bool showsConversations_ {};
    QHash<QString, qsizetype> conversationCounts_ {};  // by the message key of a conversation's row
    SearchSource searchSource_ { SearchSource::cache };
    bool archiveOnServerWhenFiling_ {};
    bool saveSentToIMAP_ {};
    bool enableNotifications_ {};
    QString newMailSoundName_ {};
    bool enableActionSounds_ {};
    QString actionSoundName_ {};
    QString celebrationSoundName_ {};
    bool enableCelebrationAnimations_ {};
    DockBadgeMode dockBadgeMode_ {};
    bool hasCompletedOnboarding_ {};
    QString googleOAuthClientID_ {};
    QString microsoftOAuthClientID_ {};

    // Accounts whose first sync of this run has succeeded; a later sync announces new mail.
    QSet<QUuid> completedInitialSyncAccountIDs_ {};
    // Start-up has loaded its first view; reloads celebrate only from then on.
    bool hasBootstrappedSnapshot_ { false };
    // The desk and workspace filter whose counts `dashboard_` holds: only a reload of the same ones
    // compares its counts with them.
    std::pair<QString, std::optional<QString>> dashboardScope_ {};
    // A reload is posted and has not started yet.
    bool reloadRequested_ { false };
    // A flush of the outbox is walking it; a flush asked for meanwhile is kept to run after it.
    bool isFlushingOutbox_ { false };
    int sendsInFlight_ { 0 };
    std::optional<OutboxFlush> outboxFlushRequested_ {};
    // The end of the running walk of the team outbox, which the flushes asked for meanwhile await; another
    // walk was asked for meanwhile. The promise finishes when the walk ends, or is cancelled with the
    // store, so that no flush waits for ever.
    std::optional<QPromise<void>> teamOutboxWalk_ {};
    bool teamOutboxFlushRequested_ { false };
    // The last provisional sequence given to a team change, and the cache's sequence of each listed one
    // the cache has kept since.
    qint64 provisionalTeamSequence_ { 0 };
    QHash<qint64, qint64> keptTeamChanges_ {};
    // Outbox items a server refused for good in this run: automatic flushes leave them alone.
    QSet<QString> refusedOutboxItemIDs_ {};
    // Outbox items of direct sends under way: no flush sends them, and `outboxItems` does not list them.
    QSet<QString> sendingOutboxItemIDs_ {};
    // Outbox items the server accepted that the cache could neither mark nor remove: never sent again
    // by this run.
    QSet<QString> deliveredOutboxItemIDs_ {};

    // Live updates. The IDLE watcher of each account; its watch calls back from a thread of its own.
    std::map<QUuid, std::unique_ptr<IMAPIdleMonitor>> idleMonitors_;
    // Watchers of removed accounts, stopped: their watches log out on their own, and the store waits
    // for them only when it goes.
    std::vector<std::unique_ptr<IMAPIdleMonitor>> retiredIdleMonitors_;
    // The latest sync each account's IDLE events or the backstop started, kept after it ends until the
    // next one or the account's removal. A task let go of runs on to its end.
    std::map<QUuid, QCoro::Task<>> activeSyncTasks_;
    // Every monitor and observer installed, kept as long as the store.
    std::vector<std::unique_ptr<NetworkPathMonitor>> pathMonitors_;
    std::vector<std::unique_ptr<WakeObserver>> wakeObservers_;
    // The deferred-wake loop's timer; replacing it ends the loop.
    std::unique_ptr<BootTimeTimer> wakeTimer_;
    std::function<std::unique_ptr<IMAPIdleMonitor>()> makeIdleMonitor_;
    std::function<std::unique_ptr<NetworkPathMonitor>()> makePathMonitor_;
    std::function<std::unique_ptr<WakeObserver>()> makeWakeObserver_;

    QTimer backstopSyncTimer_;
    // Hides the celebration banner when it runs out.
    QTimer celebrationTimer_;
    // The search's pause in typing: restarted by every change of `searchText`.
    QTimer searchTimer_;
    // Hides the toast when its time runs out.
    QTimer undoToastTimer_;
    // Walks the team outbox again after a send the server could not take: the event stream may stay up
    // (a proxy's 502, a server refusing for now) and so never reconnect, which would send it too.
    QTimer teamOutboxRetryTimer_;
    // Closed first in the destructor, so that a sync worker waiting for a reload returns.
    std::shared_ptr<MainThreadGate> mainThreadGate_ { std::make_shared<MainThreadGate>() };
    std::shared_ptr<TeamTokenStore> teamTokens_;
    // One thread, so that the token store's saves and deletes keep their order.
    QThreadPool teamTokenPool_;
    // The team outbox's calls, one at a time, on a thread of their own: a change leaves at once, whatever
    // else waits for a worker.
    QThreadPool teamOutboxPool_;
    // Reads the team event stream while signed in; stopped and joined before the store goes.
    std::jthread teamEventsTask_;
    std::jthread cacheCheck_;
    // Threads for the sync service's calls. Its destructor waits for the calls given (a sync worker
    // stops waiting for the main thread once the gate is closed).
    QThreadPool servicePool_;

    // Last, so that it is the first to go: its running call ends before anything it may touch.
    DatabaseQueue databaseQueue_;
};

}  // namespace kaplo
