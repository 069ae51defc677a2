<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>IconAndColorPicker</name>
    <message>
        <source>Desktop Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buildings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Briefcase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storefront</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>House</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two People</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two Trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airplane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parcel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Star</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hammer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamSignIn</name>
    <message>
        <source>Team Server URL (e.g. %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Code (e.g. %1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>kaplo::AccountSettingsRow</name>
    <message>
        <source>Edit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared</source>
        <extracomment>badge: the account&apos;s incoming mail is shared on its desk</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AccountSheetModel</name>
    <message>
        <source>Other IMAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with Google…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with Microsoft…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your password to test the connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>IMAP (%n folder(s)) and SMTP both verified.</source>
        <translation>
            <numerusform>IMAP (%n folder) and SMTP both verified.</numerusform>
            <numerusform>IMAP (%n folders) and SMTP both verified.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::AccountsSettingsTab</name>
    <message>
        <source>OAuth2 Client IDs (Google &amp; Microsoft 365)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Desktop OAuth Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft 365 Public Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Accounts Configured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an IMAP account to sync your inbox into Reception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Mail Account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This removes %1 and its local cache from Fennowick. Messages on your mail server are not affected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AddAccountSheet</name>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Mail Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credentials are stored securely in your keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OAuth2 Sign-In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any IMAP4 server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google OAuth Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft 365 Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application (client) ID from Entra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave blank to keep existing password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password or app-specific password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Name (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jane Doe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Routing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also move previously synced emails to this Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming IMAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults to your email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing SMTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a different user name for sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name the SMTP server wants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>button: shows the server settings</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>button: copies the sign-in address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Sign-In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for you to sign in in your browser…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No browser could be opened. Open this address in a browser to sign in:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AddDeskSheet</name>
    <message>
        <source>Edit Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize this desk&apos;s name, icon, color, and team sharing mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Second Business, Studio, Operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared team desk (enable member handoff)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AddTraySheet</name>
    <message>
        <source>Edit Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Custom Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trays represent where correspondence belongs on your desk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Contracts, Legal, Travel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::AddWorkspaceSheet</name>
    <message>
        <source>Edit Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter your desk and trays by business or personal area.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Studio, Operations, Personal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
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
    <name>kaplo::BrandSection</name>
    <message>
        <source>The file is larger than 10 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not a PNG, JPEG, GIF or TIFF image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image is larger than 8,192 pixels on a side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be decoded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be converted to PNG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo Image (Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Logo…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::BulkActionBar</name>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n selected</source>
        <translation>
            <numerusform>%n selected</numerusform>
            <numerusform>%n selected</numerusform>
        </translation>
    </message>
    <message>
        <source>Unassigned</source>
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
    <name>kaplo::CacheProgressWindow</name>
    <message>
        <source>Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting your mail cache ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick opens once this is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step %1 of %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time taken so far: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::CelebrationAndUndoBanners</name>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::ColorWell</name>
    <message>
        <source>Accent Color</source>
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
    <message>
        <source>Show Cc and Bcc (Ctrl+Shift+C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard Draft?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text of this message and its attached files will be deleted.</source>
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
    <name>kaplo::CorrespondenceListView</name>
    <message>
        <source>Correspondence</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceRow</name>
    <message>
        <source>Shared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n message</numerusform>
            <numerusform>%n messages</numerusform>
        </translation>
    </message>
    <message>
        <source>unread</source>
        <extracomment>read out after a message&apos;s sender, subject and date</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>with attachments</source>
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
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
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
</context>
<context>
    <name>kaplo::DeskMembers</name>
    <message>
        <source>Me</source>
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
    <name>kaplo::DeskSwitcherButton</name>
    <message numerus="yes">
        <source>Shared · %n person(s)</source>
        <translation>
            <numerusform>Shared · %n person</numerusform>
            <numerusform>Shared · %n people</numerusform>
        </translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Desks &amp; Team…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DesksAndTeamModel</name>
    <message>
        <source>Create Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join w/ Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (8+ chars)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset code sent to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::DesksAndTeamTab</name>
    <message>
        <source>Connect Live Team Sync Server (Optional Multi-User)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team / Company Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to This Team Server?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your team password and your team&apos;s shared mailbox passwords will go to %1. Continue only if you trust this server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync Team Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teammate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <extracomment>placeholder of the new member&apos;s email address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>button: adds the member to the roster</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <extracomment>button: sends the invitation</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · Live Team Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1 @ %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected Team Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Team Roster (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Code: &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite email sent to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An admin has access to every desk of the team.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The invite gives access to the desk &quot;%1&quot; only.</source>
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
    <name>kaplo::DetailsSection</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jordan Avery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operations Director</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company / Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Northwind Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address / Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 Harbour Street, Bristol BS1 4QA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer Note / Disclaimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Mon–Fri 9am–5pm · Registered in England &amp; Wales</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details (All Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank fields omit cleanly</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::EndDaySheet</name>
    <message>
        <source>End Day Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs Action</source>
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
        <source>Items still requiring action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defer or file remaining action items before finishing for the day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero outstanding actions on your desk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Clear, Reception Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All active items are either waiting on others, deferred, or filed away. You are ready to wrap up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desk item needs action, but Reception still holds mail to route or file before you wrap up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <extracomment>a button that defers an item: %1 is a time of day</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::HttpTransportError</name>
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation type="unfinished"></translation>
    </message>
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
</context>
<context>
    <name>kaplo::IMAPError</name>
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
</context>
<context>
    <name>kaplo::IconAndColorPicker</name>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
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
    <name>kaplo::KaploApp</name>
    <message>
        <source>Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Quit while %n message(s) are open?</source>
        <extracomment>the English singular reads &quot;Quit while a message is open?&quot;</extracomment>
        <translation>
            <numerusform>Quit while a message is open?</numerusform>
            <numerusform>Quit while %n messages are open?</numerusform>
        </translation>
    </message>
    <message>
        <source>What you have written is kept in Drafts, where you can open it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Drafts and Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick quits once the message being sent is on its way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick %1
Mail on a paper desk: Reception, trays and the Filing Cabinet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Navigate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Message…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome &amp;&amp; Team Setup…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Mail Account…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Custom Tray…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync All Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Desk Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Day Review…</source>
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
        <source>Action Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo Last Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Read</source>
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
        <source>View Message Headers</source>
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
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Star</source>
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
    <name>kaplo::MailDatabase</name>
    <message>
        <source>Indexing attachments and conversations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing the trays and statuses by date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing message texts apart from the lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing the stored bodies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making the full-text index smaller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping the attachments of drafts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing Chinese, Japanese and Korean words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linking conversations by their headers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing the people you correspond with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remembering where deleted mail came from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing new mail in the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Giving back mail nobody filed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping the trays of moved and restored mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing new mail faster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping team changes until the team server has them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making the file smaller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading back your data from the damaged cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping a copy of your data apart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring your data from the copy kept apart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting mail without a place in Reception</source>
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
        <source>Signature saved</source>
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
    <message>
        <source>The team server will not hear of the change to %1: it could not be kept (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The team server refused the change to %1, so it was undone here: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The team server refused the change to %1 (%2), and it could not be undone here: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The team server no longer accepts this session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You were signed out of the team server: %1 Sign in again to go on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was given the passwords of the team&apos;s shared mail accounts (%2). Change those passwords now: removing %1 from the team does not take them back.</source>
        <extracomment>%1 is the removed member&apos;s name, %2 a list of mail addresses</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a Team Admin can change what the team shares.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message is no longer in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer shared from here, but the team&apos;s members keep the mailbox. Change its password to end their access.</source>
        <extracomment>%1 is the account&apos;s mail address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Outbox message(s) could not be read back and will not be sent; Settings, Reading &amp; Alerts lists them to be deleted.</source>
        <translation>
            <numerusform>%n Outbox message could not be read back and will not be sent; Settings, Reading &amp; Alerts lists it to be deleted.</numerusform>
            <numerusform>%n Outbox messages could not be read back and will not be sent; Settings, Reading &amp; Alerts lists them to be deleted.</numerusform>
        </translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drafts</source>
        <extracomment>the server&apos;s folder of drafts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Junk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach Files</source>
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
    <name>kaplo::MainMailWindow</name>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search correspondence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — Fennowick</source>
        <extracomment>the main window&apos;s title: %1 is the place shown, such as Reception or a tray</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Toolbar Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n new message(s)</source>
        <translation>
            <numerusform>%n new message</numerusform>
            <numerusform>%n new messages</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowSheets</name>
    <message>
        <source>This account has no Trash folder. “%1” will be deleted from the server for good.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>This account has no Trash folder. %n message will be deleted from the server for good.</numerusform>
            <numerusform>This account has no Trash folder. %n messages will be deleted from the server for good.</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete Permanently?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every message in the Trash will be deleted from the server for good.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is in the Trash and will be deleted from the server for good.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in the Trash will be deleted from the server for good.</source>
        <translation>
            <numerusform>%n message in the Trash will be deleted from the server for good.</numerusform>
            <numerusform>%n messages in the Trash will be deleted from the server for good.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
    <message>
        <source>No Drafts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume saved draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Day Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved drafts: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File to Cabinet</source>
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
        <source>Star</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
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
    <message>
        <source>Message text</source>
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
        <source>Message text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Not Opened</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListHeader</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n needs action across all trays</source>
        <translation>
            <numerusform>%n needs action across all trays</numerusform>
            <numerusform>%n needs action across all trays</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting on across all trays</source>
        <translation>
            <numerusform>%n waiting on across all trays</numerusform>
            <numerusform>%n waiting on across all trays</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deferred across all trays</source>
        <translation>
            <numerusform>%n deferred across all trays</numerusform>
            <numerusform>%n deferred across all trays</numerusform>
        </translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show one row per conversation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front door clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n incoming</source>
        <translation>
            <numerusform>%n incoming</numerusform>
            <numerusform>%n incoming</numerusform>
        </translation>
    </message>
    <message>
        <source>route to your desk or file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n search result(s) across all mail</source>
        <translation>
            <numerusform>%n search result across all mail</numerusform>
            <numerusform>%n search results across all mail</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n requiring attention</source>
        <translation>
            <numerusform>%n requiring attention</numerusform>
            <numerusform>%n requiring attention</numerusform>
        </translation>
    </message>
    <message>
        <source>up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n archived item(s)</source>
        <translation>
            <numerusform>%n archived item</numerusform>
            <numerusform>%n archived items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n message</numerusform>
            <numerusform>%n messages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n unread</numerusform>
            <numerusform>%n unread</numerusform>
        </translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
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
        <source>Visibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responsibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trays</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListModel</name>
    <message>
        <source>Load Older Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListView</name>
    <message>
        <source>Link an IMAP Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect an account to bring incoming mail into Reception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception is clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed to your desk or filed away.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed correspondence filed from Reception or your Trays lives here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing matches this filter right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading older mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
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
        <source>Add Star</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Folder</source>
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
        <source>Message text</source>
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
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MyDeskDashboardView</name>
    <message>
        <source>all workspaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in Reception still need(s) routing.</source>
        <translation>
            <numerusform>%n message in Reception still needs routing.</numerusform>
            <numerusform>%n messages in Reception still need routing.</numerusform>
        </translation>
    </message>
    <message>
        <source>All done — no outstanding actions require attention.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desk item needs action. %1</source>
        <extracomment>followed by a sentence on what waits in Reception</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) require(s) your attention across your trays.</source>
        <translation>
            <numerusform>%n item requires your attention across your trays.</numerusform>
            <numerusform>%n items require your attention across your trays.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 is the sentence on the desk, %2 the one on what waits in Reception</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global Desk Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Across all trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awaiting reply or correction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled for later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your working environment across %1</source>
        <extracomment>%1 is a workspace&apos;s name or &quot;all workspaces&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review Reception (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename or change icon for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Workspaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::NamedItemSheet</name>
    <message>
        <source>Cancel</source>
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
        <source>State mismatch or missing code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation type="unfinished"></translation>
    </message>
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
    <name>kaplo::ReadingSettingsTab</name>
    <message>
        <source>None</source>
        <comment>no sound</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mail Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts, Sounds &amp; Animations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show desktop notifications for new mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Launcher Badge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview new mail sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play subtle sounds on triage &amp; when all is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray &amp; Action Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview action sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Done Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview celebration sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play animations when all is done &amp; mail is sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading &amp; Sync Behaviour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block remote images by default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prevents tracking pixels from loading automatically. You can load images for individual emails anytime.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact message list rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hides preview snippets in the list so more correspondence fits on screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show plain text in a fixed-width font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps the columns of tables and aligned text in mail written without formatting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also archive on mail server when filing to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save sent messages to IMAP Sent folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outbox &amp; Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outbox Queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exports sanitized account sync states and queue health (no passwords or emails).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Diagnostics…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick v%1 (Build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n pending</source>
        <translation>
            <numerusform>%n pending</numerusform>
            <numerusform>%n pending</numerusform>
        </translation>
    </message>
    <message>
        <source>Checks your hosted release feed for updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading &amp; Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A message queued on %1 could not be read back and will not be sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the message that could not be read back</source>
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
    <name>kaplo::RoutingRulesTab</name>
    <message>
        <source>→ Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Deleted desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ %1</source>
        <extracomment>the rule&apos;s target: %1 is a tray&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Routing Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically route recurring senders (e.g. %1 or %2) straight out of Reception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Routing Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sender or @domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. %1 or %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Rule</source>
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
        <source>At least one recipient is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation type="unfinished"></translation>
    </message>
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
</context>
<context>
    <name>kaplo::SettingsWindow</name>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desks &amp; Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspaces &amp; Trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading &amp; Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SideScroller</name>
    <message>
        <source>Scroll back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarModel</name>
    <message>
        <source>Reception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day &amp; Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expanded</source>
        <extracomment>read out after an account&apos;s name in the sidebar, whose folders show or not</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarView</name>
    <message>
        <source>Edit Tray…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureEditor</name>
    <message>
        <source>Signature Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Sales Desk Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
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
    <name>kaplo::SignaturePreviewCard</name>
    <message>
        <source>Kind regards,</source>
        <extracomment>the greeting above the signature in its preview</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live HTML Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureStudioModel</name>
    <message>
        <source>Desk</source>
        <extracomment>the name shown for a desk that no longer exists</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emerald</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Royal Indigo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crimson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ink Slate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Default</source>
        <extracomment>%1 is a desk&apos;s name: the desk&apos;s default signature</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Email Signature · Admin-Managed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attached to shared mailbox %1. Team members sending from this address automatically inherit this footer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private Email Signature · Personal Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attached to private mailbox %1. Only you control and use this footer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Desk Default · Admin-Managed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private Desk Default · Personal Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Default (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default footer for shared desk &quot;%1&quot;. Shared users inherit it unless a per-email signature overrides it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default footer for &quot;%1&quot; when sending from accounts without their own per-email signature.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SignaturesSettingsView</name>
    <message>
        <source>Admin-managed shared signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a Desk or per-email signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Signatures Yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a Desk default or per-email footer from 6 templates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a signature on the left or create a new Desk or per-email footer from 6 built-in templates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Default Signatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per Email Address (Overrides Desk)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Default: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Signature?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard changes to &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove &quot;%1&quot;? Any accounts using it will fall back to the Desk default or no signature.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SingleInstance</name>
    <message>
        <source>its folder %1 is on a read-only disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick may not write to its folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its lock file %1 could not be written (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick is already running with this mail cache in another session. Quit it there first: two copies must not write to one cache.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::SmartDateFormatter</name>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ddd</source>
        <extracomment>a weekday in the message list, as a QDateTime format: &quot;ddd&quot; is the short day name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d MMM</source>
        <extracomment>a date in the message list, as a QDateTime format: &quot;d MMM&quot; is &quot;3 Mar&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>an older date in the message list, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2024&quot;
----------
the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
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
        <source>The server sent data before the TLS handshake.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::StartupErrorView</name>
    <message>
        <source>Failed to initialize local database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to Open Mail Cache</source>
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
    <name>kaplo::SyncStatusLine</name>
    <message>
        <source>Synced just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <extracomment>%1 is a time of day</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing…</source>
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
    <name>kaplo::TeamOutbox</name>
    <message>
        <source>the desk “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the workspace “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tray “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rule for “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the shared account %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the signature “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the status of a shared message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::TeamStatusLine</name>
    <message>
        <source>Team: signed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team: connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team: connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team server away</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n change(s) waiting</source>
        <extracomment>%1 is the team connection&apos;s state; %n the number of team changes the server has not had yet</extracomment>
        <translation>
            <numerusform>%1 · %n change waiting</numerusform>
            <numerusform>%1 · %n changes waiting</numerusform>
        </translation>
    </message>
    <message>
        <source>Changes to shared desks, trays, rules, accounts and signatures are kept on this computer until the team server has them.</source>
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
    <name>kaplo::TemplatePicker</name>
    <message>
        <source>Template Style (6 Built-In)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::TrayDashboardCard</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n need(s) action</source>
        <translation>
            <numerusform>%n needs action</numerusform>
            <numerusform>%n need action</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n waiting</numerusform>
            <numerusform>%n waiting</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::UndoToastBanner</name>
    <message>
        <source>Undo</source>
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
    <name>kaplo::UpdateCheckerSheet</name>
    <message>
        <source>Fennowick Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download &amp;&amp; Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed: v%1 (Build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (Build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading installer…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking release feed…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download it from: %1</source>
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
    <name>kaplo::WelcomeOnboardingDialog</name>
    <message>
        <source>Create a Team Workspace (Admin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Existing Team with Invite Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In to Team Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Team &amp; Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Solo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal computer setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start shared workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have an invite code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust This Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming mail lands at Reception. Route work to colour-coded Trays, defer with reminders, or file away until your Desk is clear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect your Zoho, Fastmail, iCloud, or any IMAP/SMTP inbox in seconds. Everything stays local in your system keyring and SQLite cache.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already have a Team account? Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Email Account…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already registered? Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work Email (e.g. alex@company.com)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (8+ characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company / Team Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Server URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip for Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If an account exists for %1, a 6-digit code was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This invite link names the team server %1, which you have not used before. Trust it only if your team told you to use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a team server you have used before. Send your team password there?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This invite uses the team server %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The invite link&apos;s server was ignored. Enter your team&apos;s server below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Code</source>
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
<context>
    <name>kaplo::WorkspacesAndTraysTab</name>
    <message>
        <source>Workspaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trays on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Save the window&apos;s first complete frame as a PNG file, then quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <extracomment>the name of the value in --help: --first-frame &lt;file&gt;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail on a paper desk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fennowick: links to open, mailto: links to write to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[link...]</source>
        <extracomment>how --help shows the positional arguments</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
