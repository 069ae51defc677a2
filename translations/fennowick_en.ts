<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>kaplo::AccountModels</name>
    <message>
        <source>None (Insecure)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password / App Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AddressCompleter</name>
    <message>
        <source>Address Suggestions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AttachmentChip</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Default App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment Not Opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” was not opened because it could run a program on this computer. Save it and open it yourself only if you trust the sender.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open “%1”: no copy of it could be written in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program on this computer opens “%1”. Save it and open it with a program of your choice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment Not Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment Not Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not drag “%1” out: no copy of it could be written in %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::CabinetBar</name>
    <message>
        <source>Return to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filed in Cabinet · Originally in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filed in Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeLinkPopover</name>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link text (optional if selected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeModel</name>
    <message>
        <source>On %1, %2 wrote:</source>
        <extracomment>the line above a quoted reply in the mail being written; %1 the original&apos;s date, %2 its sender</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>---------- Forwarded message ----------</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From: %1</source>
        <extracomment>a line of the forwarded message&apos;s header block in the mail being written</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeView</name>
    <message>
        <source>New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume Draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rich HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send (Ctrl+Return)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name@example.com, …</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc / Bcc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain / Clean HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting On after send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared · Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (Shared)</source>
        <comment>a signature an admin keeps</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draft restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draft saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP: %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders cannot be attached: %1. Attach the files in them, or a compressed copy of the folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not attached (unreadable or larger than 100 MB): %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ComposerSpelling</name>
    <message>
        <source>Spelling Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Guesses Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ConnectionTestError</name>
    <message>
        <source>Could not connect to the %1 server at %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 server at %2 did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No secure connection to the %1 server at %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server at %2 does not answer as an %1 server. It said: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the user name or password. It said: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the test. It said: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DeferReminderPopover</name>
    <message>
        <source>Defer Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stays in its tray and returns to Action required when due.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later Today (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow Morning (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Week (Monday %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <extracomment>the name of the custom reminder date field</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Custom Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DeskNoteStrip</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an internal desk note (never sent to recipients)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DeskPropertiesBar</name>
    <message>
        <source>Action required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ref &amp; %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive completed correspondence into Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deferred · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defer</source>
        <extracomment>a button: put the message off until a reminder</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <extracomment>who sees the message: the desk&apos;s members, or its owner only</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assigned: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private (My Eyes Only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assign to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DesktopNotificationCenter</name>
    <message>
        <source>Open</source>
        <extracomment>the action of a desktop notification: show the message</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::HttpTransportError</name>
    <message>
        <source>The server did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not connect to the server: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server redirected the request to another address, which is not followed so that no password or token goes there: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::IMAPError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMAP command failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected server response: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The IMAP server hostname or port is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server requires an encrypted connection. Choose TLS or STARTTLS in the account&apos;s security setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text with a line break or NUL character cannot be sent to the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not accept a password sign-in (LOGINDISABLED).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::JsonDecodingError</name>
    <message>
        <source>The data is not valid JSON (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data could not be read: %1 is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data could not be read: %1 should be %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data could not be read: %1 has an invalid value (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::KeychainError</name>
    <message>
        <source>Keyring error (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyring error: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to encode credential data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring is not available: no Secret Service is running in this session. Start your desktop&apos;s keyring (such as GNOME Keyring or KWallet) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring has no default collection that can keep passwords: it is missing or could not be opened. Set up a default keyring in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the Secret Service was lost, and a new one failed too. Try again; if it keeps failing, restart your desktop&apos;s keyring.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabaseError</name>
    <message>
        <source>Failed to open mail cache: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database prepare error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database write error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database read error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full. Make room on it, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full (%1 free). Make room on it, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail cache is damaged (%1). Quit Fennowick and start it again: it keeps the damaged file aside, starts a new cache with your accounts, desks, drafts and Outbox, and syncs your mail again from the servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one. Accounts, desks, drafts and the Outbox kept in it are gone: add your accounts again in Settings, and your mail syncs again from the servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one from the copy of your accounts, desks, drafts and Outbox kept beside it; your mail syncs again from the servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail cache was damaged. Fennowick kept it as “%1” and started a new one; your mail syncs again from the servers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Everything kept only on this computer was carried over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> These were pieced together from what was left of it and may miss entries: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> These could not be read back from it: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> One message lay on a desk, tray or workspace, or with a member, that could not be read back: it returns to Reception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 messages lay on desks, trays or workspaces, or with members, that could not be read back: they return to Reception.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailPrinting</name>
    <message>
        <source>PDF Not Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailStore</name>
    <message>
        <source>Cannot add another %1: its sort order would pass 2,147,483,647. Give an existing %1 a lower sort order first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Done!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every tray on %1 is clear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception Cleared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account this message came from is no longer set up in Fennowick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message is no longer in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail link ignored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be forwarded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite link ignored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule saved for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (%1 routed now)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results in the cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching the server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results from the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its copy in the Sent folder could not be filed (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its copy on this computer could not be kept (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message sent, but %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivered via %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to Outbox — will retry when connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline — queued in Outbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outbox Delivered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Outbox message “%1” was not sent: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a Team Admin can modify shared signatures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a Team Admin can delete shared signatures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking mail…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Sync: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to your Team Server first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filed to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Returned to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marked %1 as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assigned %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleared assignee on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filed %1 to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailtoLinkError</name>
    <message>
        <source>The link is not a mail link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail link is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail link puts a line break in its &quot;%1&quot; field.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageDetailView</name>
    <message>
        <source>No Correspondence Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an item from the list to read and manage its status.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileError</name>
    <message>
        <source>The message file %1 could not be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message file %1 is %2, larger than the %3 Fennowick opens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is not a mail message: it does not start with the headers of one (From, To, Subject, Date).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileSaving</name>
    <message>
        <source>message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail messages (*.eml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be fetched from its server: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Not Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileWindow</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Not Opened</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageModels</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starred</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageReaderPane</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading message…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Star Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Message…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add / Edit Desk Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Message Headers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Remote Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Less</source>
        <extracomment>a button that shows or hides the full list of recipients</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message has no readable content.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::NotificationAndSoundManager</name>
    <message>
        <source>Off</source>
        <extracomment>the launcher badge shows no count</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Required Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception + Action Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (+%2 more)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(No Subject)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::OAuth2Error</name>
    <message>
        <source>Enter your %1 OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OAuth2 session expired for %1. Please sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open local OAuth2 callback listener: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in was cancelled or denied: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token exchange failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in timed out: the browser did not come back with an answer. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State mismatch or missing code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::RawHeadersSheet</name>
    <message>
        <source>Message Headers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No headers cached.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ReceptionRoutingBar</name>
    <message>
        <source>Route to Desk:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::RichComposeTextView</name>
    <message>
        <source>Message body</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::RulePickerButton</name>
    <message>
        <source>Always Route…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always route from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always route entire domain %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SMTPError</name>
    <message>
        <source>SMTP sign-in failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP server rejected command (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected SMTP response: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to the outgoing SMTP server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message cannot be sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message may have been sent, but the SMTP server did not confirm it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At least one recipient is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureModels</name>
    <message>
        <source>Two-column slate layout with micro dots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brand rail, monogram &amp; badge labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark-top header banner &amp; 2-col card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split header &amp; clickable link pills</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luxury serif heading &amp; double rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tailored compact ribbon for fast replies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SocketTransportError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail server hostname or port is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SyncError</name>
    <message>
        <source>No saved password found in the keyring for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailbox folder &quot;%1&quot; was not found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::TeamAPIRecords</name>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Team Server URL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Team Server address must start with https://.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::TeamSyncError</name>
    <message>
        <source>Team server error (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::UpdateChecker</name>
    <message>
        <source>The server redirected the request to an address that is not https.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid update feed URL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not check for updates: The update feed address must be an https address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to reach update server (HTTP %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer&apos;s address is not an https address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The release feed gives no SHA-256 checksum for the installer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered with HTTP %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer&apos;s SHA-256 checksum does not match the release feed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded to %1 — install it from the opened folder to finish updating.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::WebEngineSandbox</name>
    <message>
        <source>Fennowick is running as root, where the web engine that shows HTML mail does not run with its sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowMetadataPopover</name>
    <message>
        <source>Correspondence Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Awaiting corrected invoice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. INV-2041 or ORD-881</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowModels</name>
    <message>
        <source>Action required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everyone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assigned to me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared with me</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
