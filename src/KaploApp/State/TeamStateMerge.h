#pragma once

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/SignatureModels.h"
#include "Models/WorkflowModels.h"
#include "Sync/TeamAPIRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>

// How the team snapshot's records become local ones. Pure functions; the merge in MailStore calls
// them on whichever thread writes the records.
namespace kaplo::teamMerge {

// The snapshot's workflow over the local record of the same message, when the snapshot's is strictly
// later (to the millisecond); none otherwise, or when its times cannot be read. Unknown environment and
// status texts keep the local values; the extracted amount, reference and event date stay local.
[[nodiscard]] std::optional<CorrespondenceWorkflow> newerWorkflow(
    const SyncedWorkflow& shared, const CorrespondenceWorkflow& local);

// The account the snapshot describes, created at `now`; none when its id is not a UUID or a port lies
// outside 0...65535. An empty SMTP host is inferred from the IMAP host.
[[nodiscard]] std::optional<IMAPAccount> sharedAccount(
    const SyncedSharedAccount& shared, const QDateTime& now);

// What the merge does with one shared account of the snapshot.
struct AccountMergeStep {
    // The row to write; none leaves any stored account and its password alone.
    std::optional<IMAPAccount> row;
    // Delete the stored password first; when that fails, write nothing.
    bool forgetPassword = false;
    // The password to store after the row.
    std::optional<QString> password;
};

// The team server is a party of its own, and it must not take over a member's own accounts: a snapshot
// may create an account this machine lacks, and update one stored here only when that account is shared
// on its desk. An update that moves where or as whom the account signs in, without bringing a password,
// forgets the stored one, or the next sign-in would hand it to the new server; and an update never
// lowers either connection's security to none.
[[nodiscard]] AccountMergeStep accountMergeStep(
    const SyncedSharedAccount& shared, const std::optional<IMAPAccount>& stored, const QDateTime& now);

// A logo that is not standard base64 gives no logo, an account id that is not a UUID a desk-wide
// signature and an unknown template the accent-bar style; none only when its time cannot be read.
[[nodiscard]] std::optional<EmailSignature> sharedSignature(const SyncedSignature& shared);

}  // namespace kaplo::teamMerge
