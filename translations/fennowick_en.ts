<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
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
        <source>Admin managed</source>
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
</context>
<context>
    <name>kaplo::NamedItemSheet</name>
    <message>
        <source>Cancel</source>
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
        <extracomment>the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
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
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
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
