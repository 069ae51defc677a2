<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>kaplo::AccountSettingsRow</name>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation>Zustellen an Schreibtisch</translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation>Sichtbarkeit neuer Post</translation>
    </message>
    <message>
        <source>Shared</source>
        <extracomment>badge: the account&apos;s incoming mail is shared on its desk</extracomment>
        <translation>Geteilt</translation>
    </message>
</context>
<context>
    <name>kaplo::AccountSheetModel</name>
    <message>
        <source>Other IMAP</source>
        <translation>Anderer IMAP-Server</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Sign in with Google…</source>
        <translation>Mit Google anmelden…</translation>
    </message>
    <message>
        <source>Sign in with Microsoft…</source>
        <translation>Mit Microsoft anmelden…</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>Konto verbinden</translation>
    </message>
    <message>
        <source>Enter your password to test the connection.</source>
        <translation>Geben Sie Ihr Passwort ein, um die Verbindung zu testen.</translation>
    </message>
    <message numerus="yes">
        <source>IMAP (%n folder(s)) and SMTP both verified.</source>
        <translation>
            <numerusform>IMAP (%n Ordner) und SMTP erfolgreich geprüft.</numerusform>
            <numerusform>IMAP (%n Ordner) und SMTP erfolgreich geprüft.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::AccountsSettingsTab</name>
    <message>
        <source>OAuth2 Client IDs (Google &amp; Microsoft 365)</source>
        <translation>OAuth2-Client-IDs (Google &amp; Microsoft 365)</translation>
    </message>
    <message>
        <source>Google Desktop OAuth Client ID</source>
        <translation>OAuth-Client-ID für Google-Desktop-Apps</translation>
    </message>
    <message>
        <source>Microsoft 365 Public Client ID</source>
        <translation>Öffentliche Client-ID für Microsoft 365</translation>
    </message>
    <message>
        <source>No Accounts Configured</source>
        <translation>Keine Konten eingerichtet</translation>
    </message>
    <message>
        <source>Add an IMAP account to sync your inbox into Reception.</source>
        <translation>Fügen Sie ein IMAP-Konto hinzu, um Ihren Eingang in den Posteingang zu synchronisieren.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Konto hinzufügen…</translation>
    </message>
    <message>
        <source>Remove Mail Account?</source>
        <translation>E-Mail-Konto entfernen?</translation>
    </message>
    <message>
        <source>This removes %1 and its local cache from Fennowick. Messages on your mail server are not affected.</source>
        <translation>Dadurch werden %1 und der lokale Zwischenspeicher des Kontos aus Fennowick entfernt. Die Nachrichten auf Ihrem Mailserver bleiben unberührt.</translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation>Konto entfernen</translation>
    </message>
</context>
<context>
    <name>kaplo::AddAccountSheet</name>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Edit Mail Account</source>
        <translation>E-Mail-Konto bearbeiten</translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation>E-Mail-Konto hinzufügen</translation>
    </message>
    <message>
        <source>Credentials are stored securely in your keyring.</source>
        <translation>Zugangsdaten werden sicher in Ihrem Schlüsselbund gespeichert.</translation>
    </message>
    <message>
        <source>OAuth2 Sign-In</source>
        <translation>Anmeldung über OAuth2</translation>
    </message>
    <message>
        <source>Any IMAP4 server</source>
        <translation>Beliebiger IMAP4-Server</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Google OAuth Client ID</source>
        <translation>Google-OAuth-Client-ID</translation>
    </message>
    <message>
        <source>Microsoft 365 Client ID</source>
        <translation>Microsoft-365-Client-ID</translation>
    </message>
    <message>
        <source>Application (client) ID from Entra</source>
        <translation>Anwendungs-ID (Client-ID) aus Entra</translation>
    </message>
    <message>
        <source>New Password (Optional)</source>
        <translation>Neues Passwort (optional)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Leave blank to keep existing password</source>
        <translation>Leer lassen, um das Passwort zu behalten</translation>
    </message>
    <message>
        <source>Password or app-specific password</source>
        <translation>Passwort oder App-Passwort</translation>
    </message>
    <message>
        <source>Display Name (Optional)</source>
        <translation>Anzeigename (optional)</translation>
    </message>
    <message>
        <source>Jane Doe</source>
        <translation>Erika Mustermann</translation>
    </message>
    <message>
        <source>Desk Routing</source>
        <translation>Zuordnung zum Schreibtisch</translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation>Zustellen an Schreibtisch</translation>
    </message>
    <message>
        <source>Also move previously synced emails to this Desk</source>
        <translation>Bereits synchronisierte E-Mails ebenfalls auf diesen Schreibtisch verschieben</translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation>Sichtbarkeit neuer Post</translation>
    </message>
    <message>
        <source>Incoming IMAP</source>
        <translation>Posteingangsserver (IMAP)</translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation>Hostname</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Defaults to your email address</source>
        <translation>Standardmäßig Ihre E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Outgoing SMTP</source>
        <translation>Postausgangsserver (SMTP)</translation>
    </message>
    <message>
        <source>SMTP Host</source>
        <translation>SMTP-Server</translation>
    </message>
    <message>
        <source>Use a different user name for sending</source>
        <translation>Zum Senden einen anderen Benutzernamen verwenden</translation>
    </message>
    <message>
        <source>SMTP Username</source>
        <translation>SMTP-Benutzername</translation>
    </message>
    <message>
        <source>The user name the SMTP server wants</source>
        <translation>Der Benutzername, den der SMTP-Server erwartet</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>button: shows the server settings</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Sign-in address</source>
        <translation>Anmeldeadresse</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>button: copies the sign-in address</extracomment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cancel Sign-In</source>
        <translation>Anmeldung abbrechen</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Waiting for you to sign in in your browser…</source>
        <translation>Warten auf Ihre Anmeldung im Browser…</translation>
    </message>
    <message>
        <source>No browser could be opened. Open this address in a browser to sign in:</source>
        <translation>Es konnte kein Browser geöffnet werden. Öffnen Sie diese Adresse in einem Browser, um sich anzumelden:</translation>
    </message>
</context>
<context>
    <name>kaplo::AddDeskSheet</name>
    <message>
        <source>Edit Desk</source>
        <translation>Schreibtisch bearbeiten</translation>
    </message>
    <message>
        <source>New Desk</source>
        <translation>Neuer Schreibtisch</translation>
    </message>
    <message>
        <source>Customize this desk&apos;s name, icon, color, and team sharing mode.</source>
        <translation>Passen Sie Name, Symbol, Farbe und Teamfreigabe dieses Schreibtischs an.</translation>
    </message>
    <message>
        <source>Desk Name</source>
        <translation>Name des Schreibtischs</translation>
    </message>
    <message>
        <source>e.g. Second Business, Studio, Operations</source>
        <translation>z. B. Zweitfirma, Atelier, Betrieb</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Create Desk</source>
        <translation>Schreibtisch erstellen</translation>
    </message>
    <message>
        <source>Shared team desk (enable member handoff)</source>
        <translation>Geteilter Team-Schreibtisch (Übergabe zwischen Mitgliedern)</translation>
    </message>
</context>
<context>
    <name>kaplo::AddTraySheet</name>
    <message>
        <source>Edit Tray</source>
        <translation>Ablage bearbeiten</translation>
    </message>
    <message>
        <source>Add Custom Tray</source>
        <translation>Eigene Ablage hinzufügen</translation>
    </message>
    <message>
        <source>Trays represent where correspondence belongs on your desk.</source>
        <translation>Ablagen zeigen, wohin Korrespondenz auf Ihrem Schreibtisch gehört.</translation>
    </message>
    <message>
        <source>Tray Name</source>
        <translation>Name der Ablage</translation>
    </message>
    <message>
        <source>e.g. Contracts, Legal, Travel</source>
        <translation>z. B. Verträge, Recht, Reisen</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ablage hinzufügen</translation>
    </message>
</context>
<context>
    <name>kaplo::AddWorkspaceSheet</name>
    <message>
        <source>Edit Workspace</source>
        <translation>Arbeitsbereich bearbeiten</translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation>Arbeitsbereich hinzufügen</translation>
    </message>
    <message>
        <source>Filter your desk and trays by business or personal area.</source>
        <translation>Filtern Sie Schreibtisch und Ablagen nach geschäftlichem oder privatem Bereich.</translation>
    </message>
    <message>
        <source>Workspace Name</source>
        <translation>Name des Arbeitsbereichs</translation>
    </message>
    <message>
        <source>e.g. Studio, Operations, Personal</source>
        <translation>z. B. Atelier, Betrieb, Privat</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
</context>
<context>
    <name>kaplo::BrandSection</name>
    <message>
        <source>The file is larger than 10 MB.</source>
        <translation>Die Datei ist größer als 10 MB.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Die Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file is not a PNG, JPEG, GIF or TIFF image.</source>
        <translation>Die Datei ist kein PNG-, JPEG-, GIF- oder TIFF-Bild.</translation>
    </message>
    <message>
        <source>The image is larger than 8,192 pixels on a side.</source>
        <translation>Eine Seite des Bildes ist länger als 8.192 Pixel.</translation>
    </message>
    <message>
        <source>The image could not be decoded.</source>
        <translation>Das Bild konnte nicht dekodiert werden.</translation>
    </message>
    <message>
        <source>The image could not be converted to PNG.</source>
        <translation>Das Bild konnte nicht in PNG umgewandelt werden.</translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Logo Image (Optional)</source>
        <translation>Logo (optional)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Ersetzen…</translation>
    </message>
    <message>
        <source>Upload Logo…</source>
        <translation>Logo hochladen…</translation>
    </message>
    <message>
        <source>Logo Image</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.tif *.tiff)</translation>
    </message>
</context>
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
        <source>File</source>
        <translation>Ablegen</translation>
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
</context>
<context>
    <name>kaplo::CelebrationAndUndoBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>kaplo::ColorWell</name>
    <message>
        <source>Accent Color</source>
        <translation>Akzentfarbe</translation>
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
    <message>
        <source>unread</source>
        <extracomment>read out after a message&apos;s sender, subject and date</extracomment>
        <translation>ungelesen</translation>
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
    <name>kaplo::DesksAndTeamModel</name>
    <message>
        <source>Create Team</source>
        <translation>Team erstellen</translation>
    </message>
    <message>
        <source>Join w/ Invite</source>
        <translation>Per Einladung beitreten</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation>Code zum Zurücksetzen senden</translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation>Zurücksetzen und anmelden</translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation>Neues Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Password (8+ chars)</source>
        <translation>Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Reset code sent to %1</source>
        <translation>Code zum Zurücksetzen an %1 gesendet</translation>
    </message>
</context>
<context>
    <name>kaplo::DesksAndTeamTab</name>
    <message>
        <source>Connect Live Team Sync Server (Optional Multi-User)</source>
        <translation>Mit Team-Server für Live-Abgleich verbinden (optional, mehrere Benutzer)</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation>Geschäftliche E-Mail</translation>
    </message>
    <message>
        <source>Team / Company Name</source>
        <translation>Team- / Firmenname</translation>
    </message>
    <message>
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
        <translation>Einladungscode (QW-XXXX-XXXX-XXXX)</translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation>6-stelliger Code</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Connect to This Team Server?</source>
        <translation>Mit diesem Team-Server verbinden?</translation>
    </message>
    <message>
        <source>Your team password and your team&apos;s shared mailbox passwords will go to %1. Continue only if you trust this server.</source>
        <translation>Ihr Team-Passwort und die Passwörter der geteilten Postfächer Ihres Teams werden an %1 gesendet. Fahren Sie nur fort, wenn Sie diesem Server vertrauen.</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Sync Team Now</source>
        <translation>Team jetzt abgleichen</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Desks</source>
        <translation>Schreibtische</translation>
    </message>
    <message>
        <source>Add Desk</source>
        <translation>Schreibtisch hinzufügen</translation>
    </message>
    <message>
        <source>Teammate</source>
        <translation>Teammitglied</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Optional</source>
        <extracomment>placeholder of the new member&apos;s email address</extracomment>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>button: adds the member to the roster</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>Invite</source>
        <extracomment>button: sends the invitation</extracomment>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Code kopieren</translation>
    </message>
    <message>
        <source>%1 · Live Team Sync</source>
        <translation>%1 · Live-Abgleich im Team</translation>
    </message>
    <message>
        <source>Signed in as %1 @ %2</source>
        <translation>Angemeldet als %1 @ %2</translation>
    </message>
    <message>
        <source>Shared Desk</source>
        <translation>Geteilter Schreibtisch</translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation>Privater Schreibtisch</translation>
    </message>
    <message>
        <source>Admin managed</source>
        <translation>Vom Administrator verwaltet</translation>
    </message>
    <message>
        <source>Edit Desk</source>
        <translation>Schreibtisch bearbeiten</translation>
    </message>
    <message>
        <source>Delete Desk</source>
        <translation>Schreibtisch löschen</translation>
    </message>
    <message>
        <source>Connected Team Members</source>
        <translation>Verbundene Teammitglieder</translation>
    </message>
    <message>
        <source>Local Team Roster (%1)</source>
        <translation>Lokale Teamliste (%1)</translation>
    </message>
    <message>
        <source>Remove Member</source>
        <translation>Mitglied entfernen</translation>
    </message>
    <message>
        <source>Member Actions</source>
        <translation>Aktionen für Mitglied</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Zum Administrator machen</translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation>Zum Mitglied machen</translation>
    </message>
    <message>
        <source>Remove from Team</source>
        <translation>Aus dem Team entfernen</translation>
    </message>
    <message>
        <source>Invite Code: &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>Einladungscode: &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Invite email sent to %1</source>
        <translation>Einladung per E-Mail an %1 gesendet</translation>
    </message>
</context>
<context>
    <name>kaplo::DetailsSection</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Jordan Avery</source>
        <translation>Jana Berger</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Operations Director</source>
        <translation>Betriebsleiterin</translation>
    </message>
    <message>
        <source>Company / Team</source>
        <translation>Firma / Team</translation>
    </message>
    <message>
        <source>Northwind Studio</source>
        <translation>Northwind Studio</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Address / Office</source>
        <translation>Adresse / Büro</translation>
    </message>
    <message>
        <source>12 Harbour Street, Bristol BS1 4QA</source>
        <translation>Hafenstraße 12, 20457 Hamburg</translation>
    </message>
    <message>
        <source>Footer Note / Disclaimer</source>
        <translation>Fußnote / Haftungsausschluss</translation>
    </message>
    <message>
        <source>e.g. Mon–Fri 9am–5pm · Registered in England &amp; Wales</source>
        <translation>z. B. Mo–Fr 9–17 Uhr · Amtsgericht Hamburg HRB 12345</translation>
    </message>
    <message>
        <source>Details (All Optional)</source>
        <translation>Angaben (alle optional)</translation>
    </message>
    <message>
        <source>Fill Sample</source>
        <translation>Beispiel einfügen</translation>
    </message>
    <message>
        <source>Blank fields omit cleanly</source>
        <translation>Leere Felder werden weggelassen</translation>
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
    <name>kaplo::IconAndColorPicker</name>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>kaplo::KaploApp</name>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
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
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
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
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>Dieses Konto hat keinen Papierkorb. %n Nachricht wird endgültig vom Server gelöscht.</numerusform>
            <numerusform>Dieses Konto hat keinen Papierkorb. %n Nachrichten werden endgültig vom Server gelöscht.</numerusform>
        </translation>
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
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
    <message>
        <source>No Drafts</source>
        <translation>Keine Entwürfe</translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation>Unbenannter Entwurf</translation>
    </message>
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
</context>
<context>
    <name>kaplo::MessageListHeader</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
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
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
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
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>In Ordner verschieben</translation>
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
    <name>kaplo::NamedItemSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>kaplo::ReadingSettingsTab</name>
    <message>
        <source>None</source>
        <comment>no sound</comment>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>New Mail Sound</source>
        <translation>Ton bei neuer Post</translation>
    </message>
    <message>
        <source>Alerts, Sounds &amp; Animations</source>
        <translation>Hinweise, Töne &amp; Animationen</translation>
    </message>
    <message>
        <source>Show desktop notifications for new mail</source>
        <translation>Desktop-Benachrichtigungen für neue Post anzeigen</translation>
    </message>
    <message>
        <source>App Launcher Badge</source>
        <translation>Zähler am Programmsymbol</translation>
    </message>
    <message>
        <source>Preview new mail sound</source>
        <translation>Ton bei neuer Post anhören</translation>
    </message>
    <message>
        <source>Play subtle sounds on triage &amp; when all is done</source>
        <translation>Dezente Töne beim Sortieren &amp; wenn alles erledigt ist</translation>
    </message>
    <message>
        <source>Tray &amp; Action Sound</source>
        <translation>Ton für Ablagen &amp; Aktionen</translation>
    </message>
    <message>
        <source>Preview action sound</source>
        <translation>Aktionston anhören</translation>
    </message>
    <message>
        <source>All Done Sound</source>
        <translation>Ton bei „Alles erledigt“</translation>
    </message>
    <message>
        <source>Preview celebration sound</source>
        <translation>Erfolgston anhören</translation>
    </message>
    <message>
        <source>Play animations when all is done &amp; mail is sent</source>
        <translation>Animationen, wenn alles erledigt &amp; Post gesendet ist</translation>
    </message>
    <message>
        <source>Reading &amp; Sync Behaviour</source>
        <translation>Lesen &amp; Synchronisation</translation>
    </message>
    <message>
        <source>Block remote images by default</source>
        <translation>Externe Bilder standardmäßig blockieren</translation>
    </message>
    <message>
        <source>Prevents tracking pixels from loading automatically. You can load images for individual emails anytime.</source>
        <translation>Verhindert, dass Zählpixel automatisch geladen werden. Die Bilder einzelner E-Mails können Sie jederzeit laden.</translation>
    </message>
    <message>
        <source>Compact message list rows</source>
        <translation>Kompakte Zeilen in der Nachrichtenliste</translation>
    </message>
    <message>
        <source>Hides preview snippets in the list so more correspondence fits on screen.</source>
        <translation>Blendet die Vorschautexte in der Liste aus, damit mehr Korrespondenz auf den Bildschirm passt.</translation>
    </message>
    <message>
        <source>Show plain text in a fixed-width font</source>
        <translation>Reinen Text in Festbreitenschrift anzeigen</translation>
    </message>
    <message>
        <source>Keeps the columns of tables and aligned text in mail written without formatting.</source>
        <translation>Erhält Tabellenspalten und ausgerichteten Text in E-Mails ohne Formatierung.</translation>
    </message>
    <message>
        <source>Also archive on mail server when filing to Cabinet</source>
        <translation>Beim Ablegen in den Aktenschrank auch auf dem Mailserver archivieren</translation>
    </message>
    <message>
        <source>Save sent messages to IMAP Sent folder</source>
        <translation>Gesendete Nachrichten im IMAP-Ordner „Gesendet“ speichern</translation>
    </message>
    <message>
        <source>Outbox &amp; Diagnostics</source>
        <translation>Postausgang &amp; Diagnose</translation>
    </message>
    <message>
        <source>Outbox Queue</source>
        <translation>Warteschlange im Postausgang</translation>
    </message>
    <message>
        <source>Retry Now</source>
        <translation>Jetzt erneut versuchen</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Diagnosebericht</translation>
    </message>
    <message>
        <source>Exports sanitized account sync states and queue health (no passwords or emails).</source>
        <translation>Exportiert den bereinigten Abgleichstatus der Konten und den Zustand der Warteschlange (ohne Passwörter oder E-Mails).</translation>
    </message>
    <message>
        <source>Export Diagnostics…</source>
        <translation>Diagnose exportieren…</translation>
    </message>
    <message>
        <source>Fennowick v%1 (Build %2)</source>
        <translation>Fennowick v%1 (Build %2)</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Nichts ausstehend</translation>
    </message>
    <message numerus="yes">
        <source>%n pending</source>
        <translation>
            <numerusform>%n ausstehend</numerusform>
            <numerusform>%n ausstehend</numerusform>
        </translation>
    </message>
    <message>
        <source>Checks your hosted release feed for updates.</source>
        <translation>Sucht im Release-Feed Ihres Servers nach Updates.</translation>
    </message>
    <message>
        <source>Export Diagnostics</source>
        <translation>Diagnose exportieren</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Reiner Text (*.txt)</translation>
    </message>
</context>
<context>
    <name>kaplo::RoutingRulesTab</name>
    <message>
        <source>→ Filing Cabinet</source>
        <translation>→ Aktenschrank</translation>
    </message>
    <message>
        <source>→ Deleted desk</source>
        <translation>→ Gelöschter Schreibtisch</translation>
    </message>
    <message>
        <source>→ %1</source>
        <extracomment>the rule&apos;s target: %1 is a tray&apos;s name</extracomment>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Eingangsablage</translation>
    </message>
    <message>
        <source>Automatic Routing Rules</source>
        <translation>Automatische Verteilregeln</translation>
    </message>
    <message>
        <source>Automatically route recurring senders (e.g. %1 or %2) straight out of Reception.</source>
        <translation>Wiederkehrende Absender (z. B. %1 oder %2) automatisch aus dem Posteingang verteilen.</translation>
    </message>
    <message>
        <source>Routing Rules</source>
        <translation>Verteilregeln</translation>
    </message>
    <message>
        <source>Sender or @domain</source>
        <translation>Absender oder @Domain</translation>
    </message>
    <message>
        <source>e.g. %1 or %2</source>
        <translation>z. B. %1, %2</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation>Regel hinzufügen</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Jetzt anwenden</translation>
    </message>
    <message>
        <source>Delete Rule</source>
        <translation>Regel löschen</translation>
    </message>
</context>
<context>
    <name>kaplo::SettingsWindow</name>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Desks &amp; Team</source>
        <translation>Schreibtische &amp; Team</translation>
    </message>
    <message>
        <source>Workspaces &amp; Trays</source>
        <translation>Arbeitsbereiche &amp; Ablagen</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Signaturen</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Reading &amp; Alerts</source>
        <translation>Lesen &amp; Hinweise</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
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
    <name>kaplo::SignatureEditor</name>
    <message>
        <source>Signature Name</source>
        <translation>Name der Signatur</translation>
    </message>
    <message>
        <source>e.g. Sales Desk Footer</source>
        <translation>z. B. Fußzeile Vertrieb</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Geltungsbereich</translation>
    </message>
    <message>
        <source>Delete signature</source>
        <translation>Signatur löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>kaplo::SignaturePreviewCard</name>
    <message>
        <source>Kind regards,</source>
        <extracomment>the greeting above the signature in its preview</extracomment>
        <translation>Viele Grüße</translation>
    </message>
    <message>
        <source>Live HTML Preview</source>
        <translation>HTML-Live-Vorschau</translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureStudioModel</name>
    <message>
        <source>Desk</source>
        <extracomment>the name shown for a desk that no longer exists</extracomment>
        <translation>Schreibtisch</translation>
    </message>
    <message>
        <source>Fennowick Blue</source>
        <translation>Fennowick-Blau</translation>
    </message>
    <message>
        <source>Emerald</source>
        <translation>Smaragd</translation>
    </message>
    <message>
        <source>Royal Indigo</source>
        <translation>Königsindigo</translation>
    </message>
    <message>
        <source>Crimson</source>
        <translation>Karmesinrot</translation>
    </message>
    <message>
        <source>Amber</source>
        <translation>Bernstein</translation>
    </message>
    <message>
        <source>Ink Slate</source>
        <translation>Schiefergrau</translation>
    </message>
    <message>
        <source>%1 Footer</source>
        <translation>Fußzeile %1</translation>
    </message>
    <message>
        <source>%1 Signature</source>
        <translation>Signatur %1</translation>
    </message>
    <message>
        <source>%1 Default</source>
        <extracomment>%1 is a desk&apos;s name: the desk&apos;s default signature</extracomment>
        <translation>%1 – Standard</translation>
    </message>
    <message>
        <source>Desk Default</source>
        <translation>Schreibtisch-Standard</translation>
    </message>
    <message>
        <source>Shared Email Signature · Admin-Managed</source>
        <translation>Geteilte E-Mail-Signatur · Vom Administrator verwaltet</translation>
    </message>
    <message>
        <source>Attached to shared mailbox %1. Team members sending from this address automatically inherit this footer.</source>
        <translation>Gehört zum geteilten Postfach %1. Teammitglieder, die von dieser Adresse senden, übernehmen diese Fußzeile automatisch.</translation>
    </message>
    <message>
        <source>Private Email Signature · Personal Control</source>
        <translation>Private E-Mail-Signatur · Persönlich verwaltet</translation>
    </message>
    <message>
        <source>Attached to private mailbox %1. Only you control and use this footer.</source>
        <translation>Gehört zum privaten Postfach %1. Nur Sie verwalten und verwenden diese Fußzeile.</translation>
    </message>
    <message>
        <source>Shared Desk Default · Admin-Managed</source>
        <translation>Standard des geteilten Schreibtischs · Vom Administrator verwaltet</translation>
    </message>
    <message>
        <source>Private Desk Default · Personal Control</source>
        <translation>Standard des privaten Schreibtischs · Persönlich verwaltet</translation>
    </message>
    <message>
        <source>Desk Default (%1)</source>
        <translation>Schreibtisch-Standard (%1)</translation>
    </message>
    <message>
        <source>Default footer for shared desk &quot;%1&quot;. Shared users inherit it unless a per-email signature overrides it.</source>
        <translation>Standard-Fußzeile des geteilten Schreibtischs „%1“. Die Mitglieder übernehmen sie, sofern keine Signatur ihrer E-Mail-Adresse sie ersetzt.</translation>
    </message>
    <message>
        <source>Default footer for &quot;%1&quot; when sending from accounts without their own per-email signature.</source>
        <translation>Standard-Fußzeile für „%1“ beim Senden von Konten ohne eigene Signatur.</translation>
    </message>
</context>
<context>
    <name>kaplo::SignaturesSettingsView</name>
    <message>
        <source>Admin-managed shared signature</source>
        <translation>Geteilte, vom Administrator verwaltete Signatur</translation>
    </message>
    <message>
        <source>Private signature</source>
        <translation>Private Signatur</translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Signaturen</translation>
    </message>
    <message>
        <source>Create a Desk or per-email signature</source>
        <translation>Signatur für einen Schreibtisch oder eine E-Mail-Adresse erstellen</translation>
    </message>
    <message>
        <source>New Signature</source>
        <translation>Neue Signatur</translation>
    </message>
    <message>
        <source>No Signatures Yet</source>
        <translation>Noch keine Signaturen</translation>
    </message>
    <message>
        <source>Create a Desk default or per-email footer from 6 templates.</source>
        <translation>Erstellen Sie aus 6 Vorlagen eine Fußzeile für einen Schreibtisch oder eine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>Signature Studio</source>
        <translation>Signatur-Studio</translation>
    </message>
    <message>
        <source>Select a signature on the left or create a new Desk or per-email footer from 6 built-in templates.</source>
        <translation>Wählen Sie links eine Signatur aus, oder erstellen Sie aus 6 integrierten Vorlagen eine neue Fußzeile für einen Schreibtisch oder eine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>Create Signature</source>
        <translation>Signatur erstellen</translation>
    </message>
    <message>
        <source>Desk Default Signatures</source>
        <translation>Standard-Signaturen der Schreibtische</translation>
    </message>
    <message>
        <source>%1 Default</source>
        <translation>%1 – Standard</translation>
    </message>
    <message>
        <source>Per Email Address (Overrides Desk)</source>
        <translation>Pro E-Mail-Adresse (ersetzt Schreibtisch)</translation>
    </message>
    <message>
        <source>Desk Default: %1</source>
        <translation>Schreibtisch-Standard: %1</translation>
    </message>
    <message>
        <source>Email: %1</source>
        <translation>E-Mail: %1</translation>
    </message>
    <message>
        <source>Desk Defaults</source>
        <translation>Schreibtisch-Standards</translation>
    </message>
    <message>
        <source>Per Email Address</source>
        <translation>Pro E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Ungesicherte Änderungen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Delete Signature?</source>
        <translation>Signatur löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Discard changes to &quot;%1&quot;?</source>
        <translation>Änderungen an „%1“ verwerfen?</translation>
    </message>
    <message>
        <source>Remove &quot;%1&quot;? Any accounts using it will fall back to the Desk default or no signature.</source>
        <translation>„%1“ entfernen? Konten, die sie verwenden, erhalten wieder den Schreibtisch-Standard oder keine Signatur.</translation>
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
    <name>kaplo::TemplatePicker</name>
    <message>
        <source>Template Style (6 Built-In)</source>
        <translation>Vorlagenstil (6 integrierte)</translation>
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
    <name>kaplo::WelcomeOnboardingDialog</name>
    <message>
        <source>Create a Team Workspace (Admin)</source>
        <translation>Team-Arbeitsbereich erstellen (Administrator)</translation>
    </message>
    <message>
        <source>Join Existing Team with Invite Code</source>
        <translation>Bestehendem Team mit Einladungscode beitreten</translation>
    </message>
    <message>
        <source>Sign In to Team Workspace</source>
        <translation>Beim Team-Arbeitsbereich anmelden</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Create Team &amp; Continue</source>
        <translation>Team erstellen und weiter</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Team beitreten</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation>Code zum Zurücksetzen senden</translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation>Zurücksetzen und anmelden</translation>
    </message>
    <message>
        <source>Welcome to Fennowick</source>
        <translation>Willkommen bei Fennowick</translation>
    </message>
    <message>
        <source>Use Solo</source>
        <translation>Allein nutzen</translation>
    </message>
    <message>
        <source>Personal computer setup</source>
        <translation>Einrichtung für Ihren Computer</translation>
    </message>
    <message>
        <source>Create Team</source>
        <translation>Team erstellen</translation>
    </message>
    <message>
        <source>Start shared workspace</source>
        <translation>Gemeinsam arbeiten</translation>
    </message>
    <message>
        <source>Have an invite code</source>
        <translation>Mit Einladungscode</translation>
    </message>
    <message>
        <source>Trust This Server</source>
        <translation>Diesem Server vertrauen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Incoming mail lands at Reception. Route work to colour-coded Trays, defer with reminders, or file away until your Desk is clear.</source>
        <translation>Neue Post landet im Posteingang. Verteilen Sie Arbeit auf farbige Ablagen, stellen Sie sie mit Erinnerung zurück oder legen Sie sie ab, bis Ihr Schreibtisch leer ist.</translation>
    </message>
    <message>
        <source>Connect your Zoho, Fastmail, iCloud, or any IMAP/SMTP inbox in seconds. Everything stays local in your system keyring and SQLite cache.</source>
        <translation>Verbinden Sie in Sekunden Ihr Postfach bei Zoho, Fastmail, iCloud oder einem beliebigen IMAP/SMTP-Anbieter. Alles bleibt lokal in Ihrem Schlüsselbund und im SQLite-Zwischenspeicher.</translation>
    </message>
    <message>
        <source>Already have a Team account? Sign In</source>
        <translation>Sie haben bereits ein Team-Konto? Anmelden</translation>
    </message>
    <message>
        <source>Connect Email Account…</source>
        <translation>E-Mail-Konto verbinden…</translation>
    </message>
    <message>
        <source>Already registered? Sign In</source>
        <translation>Bereits registriert? Anmelden</translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation>Geschäftliche E-Mail</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Work Email (e.g. alex@company.com)</source>
        <translation>Geschäftliche E-Mail (z. B. alex@firma.de)</translation>
    </message>
    <message>
        <source>Password (8+ characters)</source>
        <translation>Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Company / Team Name</source>
        <translation>Firmen- / Teamname</translation>
    </message>
    <message>
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
        <translation>Einladungscode (QW-XXXX-XXXX-XXXX)</translation>
    </message>
    <message>
        <source>Team Server URL</source>
        <translation>URL des Team-Servers</translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation>6-stelliger Code</translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation>Neues Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Skip for Now</source>
        <translation>Vorerst überspringen</translation>
    </message>
    <message>
        <source>If an account exists for %1, a 6-digit code was sent.</source>
        <translation>Falls ein Konto für %1 existiert, wurde ein 6-stelliger Code gesendet.</translation>
    </message>
    <message>
        <source>This invite link names the team server %1, which you have not used before. Trust it only if your team told you to use it.</source>
        <translation>Dieser Einladungslink nennt den Team-Server %1, den Sie bisher nicht verwendet haben. Vertrauen Sie ihm nur, wenn Ihr Team Sie dazu aufgefordert hat.</translation>
    </message>
    <message>
        <source>%1 is not a team server you have used before. Send your team password there?</source>
        <translation>%1 ist kein Team-Server, den Sie bisher verwendet haben. Ihr Team-Passwort dorthin senden?</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
</context>
<context>
    <name>kaplo::WorkspacesAndTraysTab</name>
    <message>
        <source>Workspaces</source>
        <translation>Arbeitsbereiche</translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation>Arbeitsbereich hinzufügen</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ablage hinzufügen</translation>
    </message>
    <message>
        <source>Trays</source>
        <translation>Ablagen</translation>
    </message>
    <message>
        <source>Trays on %1</source>
        <translation>Ablagen auf %1</translation>
    </message>
    <message>
        <source>Edit Workspace</source>
        <translation>Arbeitsbereich bearbeiten</translation>
    </message>
    <message>
        <source>Delete Workspace</source>
        <translation>Arbeitsbereich löschen</translation>
    </message>
    <message>
        <source>Edit Tray</source>
        <translation>Ablage bearbeiten</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Integriert</translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation>Ablage löschen</translation>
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
