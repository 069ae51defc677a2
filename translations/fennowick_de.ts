<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>kaplo::BulkActionBar</name>
    <message>
        <source>Tray</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>Zuweisen</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message numerus="yes">
        <source>%n selected</source>
        <translation>
            <numerusform>%n ausgewählt</numerusform>
            <numerusform>%n ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ablegen</translation>
    </message>
</context>
<context>
    <name>kaplo::CelebrationAndUndoBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceListView</name>
    <message>
        <source>Correspondence</source>
        <translation>Korrespondenz</translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceRow</name>
    <message>
        <source>unread</source>
        <extracomment>read out after a message&apos;s sender, subject and date</extracomment>
        <translation>ungelesen</translation>
    </message>
    <message>
        <source>Shared</source>
        <translation>Geteilt</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n Nachricht</numerusform>
            <numerusform>%n Nachrichten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::DeskSwitcherButton</name>
    <message numerus="yes">
        <source>Shared · %n person(s)</source>
        <translation>
            <numerusform>Geteilt · %n Person</numerusform>
            <numerusform>Geteilt · %n Personen</numerusform>
        </translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation>Privater Schreibtisch</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;…</source>
        <translation>„%1“ bearbeiten…</translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation>Neuer Schreibtisch…</translation>
    </message>
    <message>
        <source>Manage Desks &amp; Team…</source>
        <translation>Schreibtische und Team verwalten…</translation>
    </message>
</context>
<context>
    <name>kaplo::EndDaySheet</name>
    <message>
        <source>End Day Review</source>
        <translation>Tagesabschluss</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Posteingang</translation>
    </message>
    <message>
        <source>Needs Action</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>Warten auf Antwort</translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Items still requiring action</source>
        <translation>Noch zu erledigende Einträge</translation>
    </message>
    <message>
        <source>Go to Reception</source>
        <translation>Zum Posteingang</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Defer or file remaining action items before finishing for the day.</source>
        <translation>Stellen Sie offene Einträge zurück oder legen Sie sie ab, bevor Sie den Tag abschließen.</translation>
    </message>
    <message>
        <source>Zero outstanding actions on your desk.</source>
        <translation>Keine offenen Aufgaben auf Ihrem Schreibtisch.</translation>
    </message>
    <message>
        <source>All Done</source>
        <translation>Alles erledigt</translation>
    </message>
    <message>
        <source>Desk Clear, Reception Waiting</source>
        <translation>Schreibtisch frei, Posteingang wartet</translation>
    </message>
    <message>
        <source>All active items are either waiting on others, deferred, or filed away. You are ready to wrap up.</source>
        <translation>Alle aktiven Einträge warten auf andere, sind zurückgestellt oder abgelegt. Sie können den Tag abschließen.</translation>
    </message>
    <message>
        <source>No desk item needs action, but Reception still holds mail to route or file before you wrap up.</source>
        <translation>Auf dem Schreibtisch ist nichts zu erledigen, aber im Posteingang liegt noch Post, die Sie verteilen oder ablegen sollten, bevor Sie den Tag abschließen.</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Eingangsablage</translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <extracomment>a button that defers an item: %1 is a time of day</extracomment>
        <translation>Morgen %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ablegen</translation>
    </message>
</context>
<context>
    <name>kaplo::KaploApp</name>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation>Über Fennowick</translation>
    </message>
    <message>
        <source>Quit Fennowick</source>
        <translation>Fennowick beenden</translation>
    </message>
    <message numerus="yes">
        <source>Quit while %n message(s) are open?</source>
        <extracomment>the English singular reads &quot;Quit while a message is open?&quot;</extracomment>
        <translation>
            <numerusform>Beenden, während eine Nachricht geöffnet ist?</numerusform>
            <numerusform>Beenden, während %n Nachrichten geöffnet sind?</numerusform>
        </translation>
    </message>
    <message>
        <source>What you have written is kept in Drafts, where you can open it again.</source>
        <translation>Was Sie geschrieben haben, bleibt in den Entwürfen erhalten und lässt sich dort wieder öffnen.</translation>
    </message>
    <message>
        <source>Keep Drafts and Quit</source>
        <translation>Entwürfe behalten und beenden</translation>
    </message>
    <message>
        <source>Fennowick quits once the message being sent is on its way.</source>
        <translation>Fennowick wird beendet, sobald die Nachricht, die gerade gesendet wird, unterwegs ist.</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Fennowick %1
Mail on a paper desk: Reception, trays and the Filing Cabinet.</source>
        <translation>Fennowick %1
E-Mail auf einem Schreibtisch aus Papier: Posteingang, Ablagen und Aktenschrank.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
    <message>
        <source>New Message…</source>
        <translation>Neue Nachricht…</translation>
    </message>
    <message>
        <source>Welcome &amp;&amp; Team Setup…</source>
        <translation>Willkommen &amp;&amp; Team einrichten…</translation>
    </message>
    <message>
        <source>Add Mail Account…</source>
        <translation>E-Mail-Konto hinzufügen…</translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation>Neuer Schreibtisch…</translation>
    </message>
    <message>
        <source>Add Custom Tray…</source>
        <translation>Eigene Ablage hinzufügen…</translation>
    </message>
    <message>
        <source>Sync All Accounts</source>
        <translation>Alle Konten synchronisieren</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Posteingang</translation>
    </message>
    <message>
        <source>My Desk Overview</source>
        <translation>Übersicht „Mein Schreibtisch“</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Aktenschrank</translation>
    </message>
    <message>
        <source>End Day Review…</source>
        <translation>Tagesabschluss…</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Allen antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Action Required</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>Warten auf Antwort</translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation>Bis morgen zurückstellen</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Zurück in den Posteingang</translation>
    </message>
    <message>
        <source>Undo Last Move</source>
        <translation>Letzte Verschiebung rückgängig machen</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Star Message</source>
        <translation>Nachricht markieren</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>View Message Headers</source>
        <translation>Kopfzeilen anzeigen</translation>
    </message>
    <message>
        <source>Print Message…</source>
        <translation>Nachricht drucken…</translation>
    </message>
    <message>
        <source>Save as PDF…</source>
        <translation>Als PDF speichern…</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation>Über Fennowick</translation>
    </message>
    <message>
        <source>Switch to %1</source>
        <translation>Zu %1 wechseln</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Als ungelesen markieren</translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation>Markierung entfernen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Navigate</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation>&amp;Nachricht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>kaplo::MainMailWindow</name>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search correspondence</source>
        <translation>Korrespondenz durchsuchen</translation>
    </message>
    <message>
        <source>%1 — Fennowick</source>
        <extracomment>the main window&apos;s title: %1 is the place shown, such as Reception or a tray</extracomment>
        <translation>%1 — Fennowick</translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowSheets</name>
    <message>
        <source>This account has no Trash folder. “%1” will be deleted from the server for good.</source>
        <translation>Dieses Konto hat keinen Papierkorb. „%1“ wird endgültig vom Server gelöscht.</translation>
    </message>
    <message>
        <source>Delete Permanently?</source>
        <translation>Endgültig löschen?</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Empty Trash?</source>
        <translation>Papierkorb leeren?</translation>
    </message>
    <message>
        <source>Every message in the Trash will be deleted from the server for good.</source>
        <translation>Alle Nachrichten im Papierkorb werden endgültig vom Server gelöscht.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Papierkorb leeren</translation>
    </message>
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>Dieses Konto hat keinen Papierkorb. %n Nachricht wird endgültig vom Server gelöscht.</numerusform>
            <numerusform>Dieses Konto hat keinen Papierkorb. %n Nachrichten werden endgültig vom Server gelöscht.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
    <message>
        <source>Sync</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation>Neue E-Mails abrufen</translation>
    </message>
    <message>
        <source>Compose</source>
        <translation>Verfassen</translation>
    </message>
    <message>
        <source>New Message</source>
        <translation>Neue Nachricht</translation>
    </message>
    <message>
        <source>Resume saved draft</source>
        <translation>Gespeicherten Entwurf fortsetzen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Tagesabschluss</translation>
    </message>
    <message>
        <source>End Day Review</source>
        <translation>Tagesabschluss</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Konto hinzufügen</translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation>E-Mail-Konto hinzufügen</translation>
    </message>
    <message>
        <source>Saved drafts: %1</source>
        <translation>Gespeicherte Entwürfe: %1</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Zurück auf den Schreibtisch</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Als ungelesen markieren</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation>Markierung entfernen</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>No Drafts</source>
        <translation>Keine Entwürfe</translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation>Unbenannter Entwurf</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListHeader</name>
    <message numerus="yes">
        <source>%n needs action across all trays</source>
        <translation>
            <numerusform>%n zu erledigen in allen Ablagen</numerusform>
            <numerusform>%n zu erledigen in allen Ablagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting on across all trays</source>
        <translation>
            <numerusform>%n wartet auf Antwort in allen Ablagen</numerusform>
            <numerusform>%n warten auf Antwort in allen Ablagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deferred across all trays</source>
        <translation>
            <numerusform>%n zurückgestellt in allen Ablagen</numerusform>
            <numerusform>%n zurückgestellt in allen Ablagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Synchronisierung läuft</translation>
    </message>
    <message>
        <source>Show one row per conversation</source>
        <translation>Eine Zeile pro Unterhaltung anzeigen</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Unterhaltungen</translation>
    </message>
    <message>
        <source>Front door clear</source>
        <translation>Posteingang leer</translation>
    </message>
    <message>
        <source>No search results</source>
        <translation>Keine Suchergebnisse</translation>
    </message>
    <message numerus="yes">
        <source>%n incoming</source>
        <translation>
            <numerusform>%n eingegangen</numerusform>
            <numerusform>%n eingegangen</numerusform>
        </translation>
    </message>
    <message>
        <source>route to your desk or file</source>
        <translation>auf den Schreibtisch verteilen oder ablegen</translation>
    </message>
    <message numerus="yes">
        <source>%n search result(s) across all mail</source>
        <translation>
            <numerusform>%n Suchergebnis in allen E-Mails</numerusform>
            <numerusform>%n Suchergebnisse in allen E-Mails</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n requiring attention</source>
        <translation>
            <numerusform>%n zu erledigen</numerusform>
            <numerusform>%n zu erledigen</numerusform>
        </translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>alles erledigt</translation>
    </message>
    <message numerus="yes">
        <source>%n archived item(s)</source>
        <translation>
            <numerusform>%n abgelegter Eintrag</numerusform>
            <numerusform>%n abgelegte Einträge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n Nachricht</numerusform>
            <numerusform>%n Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n ungelesen</numerusform>
            <numerusform>%n ungelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Arbeitsbereiche</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Papierkorb leeren</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <translation>Auf dem Schreibtisch geteilt</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Sichtbarkeit</translation>
    </message>
    <message>
        <source>Responsibility</source>
        <translation>Zuständigkeit</translation>
    </message>
    <message>
        <source>All Trays</source>
        <translation>Alle Ablagen</translation>
    </message>
    <message>
        <source>Trays</source>
        <translation>Ablagen</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListModel</name>
    <message>
        <source>Load Older Mail</source>
        <translation>Ältere E-Mails laden</translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation>Auf dem Server suchen</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListView</name>
    <message>
        <source>Link an IMAP Account</source>
        <translation>IMAP-Konto verbinden</translation>
    </message>
    <message>
        <source>Connect an account to bring incoming mail into Reception.</source>
        <translation>Verbinden Sie ein Konto, damit eingehende E-Mails im Posteingang ankommen.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Konto hinzufügen…</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Prüfen Sie die Schreibweise oder versuchen Sie eine neue Suche.</translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation>Auf dem Server suchen</translation>
    </message>
    <message>
        <source>Reception is clear</source>
        <translation>Der Posteingang ist leer</translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed to your desk or filed away.</source>
        <translation>Alle eingegangene Korrespondenz wurde auf Ihren Schreibtisch verteilt oder abgelegt.</translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation>Neue E-Mails abrufen</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Aktenschrank</translation>
    </message>
    <message>
        <source>Completed correspondence filed from Reception or your Trays lives here.</source>
        <translation>Hier liegt erledigte Korrespondenz, die aus dem Posteingang oder Ihren Ablagen abgelegt wurde.</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Alles erledigt</translation>
    </message>
    <message>
        <source>Nothing matches this filter right now.</source>
        <translation>Derzeit passt nichts zu diesem Filter.</translation>
    </message>
    <message>
        <source>Clear Filters</source>
        <translation>Filter zurücksetzen</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Keine Ergebnisse für „%1“</translation>
    </message>
    <message>
        <source>Loading older mail</source>
        <translation>Ältere E-Mails werden geladen</translation>
    </message>
    <message>
        <source>Move to Tray</source>
        <translation>In Ablage verschieben</translation>
    </message>
    <message>
        <source>Set Status</source>
        <translation>Status festlegen</translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation>Bis morgen zurückstellen</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Arbeitsbereich</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Als ungelesen markieren</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation>Markierung entfernen</translation>
    </message>
    <message>
        <source>Add Star</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Zurück auf den Schreibtisch</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Zurück in den Posteingang</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>In Ordner verschieben</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
</context>
<context>
    <name>kaplo::MyDeskDashboardView</name>
    <message>
        <source>all workspaces</source>
        <translation>alle Arbeitsbereiche</translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in Reception still need(s) routing.</source>
        <translation>
            <numerusform>%n Nachricht im Posteingang ist noch zu verteilen.</numerusform>
            <numerusform>%n Nachrichten im Posteingang sind noch zu verteilen.</numerusform>
        </translation>
    </message>
    <message>
        <source>All done — no outstanding actions require attention.</source>
        <translation>Alles erledigt – nichts wartet auf Ihre Aufmerksamkeit.</translation>
    </message>
    <message>
        <source>No desk item needs action. %1</source>
        <extracomment>followed by a sentence on what waits in Reception</extracomment>
        <translation>Auf dem Schreibtisch ist nichts zu erledigen. %1</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) require(s) your attention across your trays.</source>
        <translation>
            <numerusform>%n Eintrag in Ihren Ablagen ist zu erledigen.</numerusform>
            <numerusform>%n Einträge in Ihren Ablagen sind zu erledigen.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 is the sentence on the desk, %2 the one on what waits in Reception</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation>Mein Schreibtisch</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Tagesabschluss</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>New Workspace</source>
        <translation>Neuer Arbeitsbereich</translation>
    </message>
    <message>
        <source>Global Desk Status</source>
        <translation>Gesamtstatus des Schreibtischs</translation>
    </message>
    <message>
        <source>Needs action</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Across all trays</source>
        <translation>In allen Ablagen</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>Warten auf Antwort</translation>
    </message>
    <message>
        <source>Awaiting reply or correction</source>
        <translation>Wartet auf Antwort oder Korrektur</translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Scheduled for later</source>
        <translation>Auf später verschoben</translation>
    </message>
    <message>
        <source>My Trays</source>
        <translation>Meine Ablagen</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ablage hinzufügen</translation>
    </message>
    <message>
        <source>Your working environment across %1</source>
        <extracomment>%1 is a workspace&apos;s name or &quot;all workspaces&quot;</extracomment>
        <translation>Ihre Arbeitsumgebung für %1</translation>
    </message>
    <message>
        <source>Review Reception (%1)</source>
        <translation>Posteingang durchsehen (%1)</translation>
    </message>
    <message>
        <source>Rename or change icon for %1</source>
        <translation>%1 umbenennen oder Symbol ändern</translation>
    </message>
    <message>
        <source>All Workspaces</source>
        <translation>Alle Arbeitsbereiche</translation>
    </message>
</context>
<context>
    <name>kaplo::SideScroller</name>
    <message>
        <source>Scroll back</source>
        <translation>Zurückblättern</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Weiterblättern</translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarModel</name>
    <message>
        <source>Reception</source>
        <translation>Posteingang</translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation>Mein Schreibtisch</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ablage hinzufügen</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Aktenschrank</translation>
    </message>
    <message>
        <source>Day &amp; Settings</source>
        <translation>Tag &amp; Einstellungen</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Tagesabschluss</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Entwürfe</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Postfächer</translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarView</name>
    <message>
        <source>Edit Tray…</source>
        <translation>Ablage bearbeiten…</translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation>Ablage löschen</translation>
    </message>
</context>
<context>
    <name>kaplo::SingleInstance</name>
    <message>
        <source>its folder %1 is on a read-only disk.</source>
        <translation>der Ordner %1 liegt auf einem schreibgeschützten Datenträger.</translation>
    </message>
    <message>
        <source>Fennowick may not write to its folder %1.</source>
        <translation>Fennowick darf nicht in seinen Ordner %1 schreiben.</translation>
    </message>
    <message>
        <source>its lock file %1 could not be written (%2).</source>
        <translation>die Sperrdatei %1 konnte nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>ohne Angabe eines Grundes</translation>
    </message>
    <message>
        <source>Fennowick is already running with this mail cache in another session. Quit it there first: two copies must not write to one cache.</source>
        <translation>Fennowick läuft bereits mit diesem E-Mail-Cache in einer anderen Sitzung. Beenden Sie es zuerst dort: Zwei Instanzen dürfen nicht in denselben Cache schreiben.</translation>
    </message>
</context>
<context>
    <name>kaplo::SmartDateFormatter</name>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>ddd</source>
        <extracomment>a weekday in the message list, as a QDateTime format: &quot;ddd&quot; is the short day name</extracomment>
        <translation>ddd</translation>
    </message>
    <message>
        <source>d MMM</source>
        <extracomment>a date in the message list, as a QDateTime format: &quot;d MMM&quot; is &quot;3 Mar&quot;</extracomment>
        <translation>d. MMM</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
        <translation>d. MMM yyyy</translation>
    </message>
</context>
<context>
    <name>kaplo::StartupErrorView</name>
    <message>
        <source>Failed to initialize local database.</source>
        <translation>Die lokale Datenbank konnte nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Unable to Open Mail Cache</source>
        <translation>E-Mail-Cache kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>kaplo::SyncStatusLine</name>
    <message>
        <source>Synced just now</source>
        <translation>Gerade synchronisiert</translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <extracomment>%1 is a time of day</extracomment>
        <translation>Synchronisiert um %1</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Synchronisierung…</translation>
    </message>
</context>
<context>
    <name>kaplo::TrayDashboardCard</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Alles erledigt</translation>
    </message>
    <message numerus="yes">
        <source>%n need(s) action</source>
        <translation>
            <numerusform>%n zu erledigen</numerusform>
            <numerusform>%n zu erledigen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n wartet</numerusform>
            <numerusform>%n warten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::UndoToastBanner</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>kaplo::UpdateCheckerSheet</name>
    <message>
        <source>Fennowick Updates</source>
        <translation>Fennowick-Updates</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Download &amp;&amp; Show in Folder</source>
        <translation>Herunterladen &amp;&amp; im Ordner zeigen</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Installed: v%1 (Build %2)</source>
        <translation>Installiert: v%1 (Build %2)</translation>
    </message>
    <message>
        <source>Version %1 (Build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>Downloading installer…</source>
        <translation>Installationsprogramm wird heruntergeladen…</translation>
    </message>
    <message>
        <source>Checking release feed…</source>
        <translation>Neue Versionen werden gesucht…</translation>
    </message>
    <message>
        <source>Download it from: %1</source>
        <translation>Herunterladen unter: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Save the window&apos;s first complete frame as a PNG file, then quit.</source>
        <translation>Das erste vollständige Bild des Fensters als PNG-Datei speichern, dann beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <extracomment>the name of the value in --help: --first-frame &lt;file&gt;</extracomment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Mail on a paper desk.</source>
        <translation>E-Mail auf einem Schreibtisch aus Papier.</translation>
    </message>
    <message>
        <source>fennowick: links to open, mailto: links to write to</source>
        <translation>fennowick:-Links zum Öffnen, mailto:-Links zum Schreiben</translation>
    </message>
    <message>
        <source>[link...]</source>
        <extracomment>how --help shows the positional arguments</extracomment>
        <translation>[Link...]</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
</context>
</TS>
