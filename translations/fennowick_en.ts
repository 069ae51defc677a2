<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
    <message>
        <source>File</source>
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
    <name>kaplo::CorrespondenceListView</name>
    <message>
        <source>Correspondence</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceRow</name>
    <message>
        <source>unread</source>
        <extracomment>read out after a message&apos;s sender, subject and date</extracomment>
        <translation type="unfinished"></translation>
    </message>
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
    <name>kaplo::KaploApp</name>
    <message>
        <source>Fennowick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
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
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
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
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>This account has no Trash folder. %n message will be deleted from the server for good.</numerusform>
            <numerusform>This account has no Trash folder. %n messages will be deleted from the server for good.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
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
        <source>No Drafts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListHeader</name>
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
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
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
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Folder</source>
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
        <source>File to Cabinet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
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
