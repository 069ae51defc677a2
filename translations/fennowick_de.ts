<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>IconAndColorPicker</name>
    <message>
        <source>Desktop Computer</source>
        <translation>Desktop-Computer</translation>
    </message>
    <message>
        <source>Buildings</source>
        <translation>Gebäude</translation>
    </message>
    <message>
        <source>Briefcase</source>
        <translation>Aktentasche</translation>
    </message>
    <message>
        <source>Storefront</source>
        <translation>Ladenfront</translation>
    </message>
    <message>
        <source>House</source>
        <translation>Haus</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Two People</source>
        <translation>Zwei Personen</translation>
    </message>
    <message>
        <source>Globe</source>
        <translation>Globus</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Funkeln</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Two Trays</source>
        <translation>Zwei Ablagen</translation>
    </message>
    <message>
        <source>Full Tray</source>
        <translation>Volle Ablage</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Filled Folder</source>
        <translation>Gefüllter Ordner</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Credit Card</source>
        <translation>Kreditkarte</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message>
        <source>Airplane</source>
        <translation>Flugzeug</translation>
    </message>
    <message>
        <source>Parcel</source>
        <translation>Paket</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>Hammer</source>
        <translation>Hammer</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Etikett</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Amber</source>
        <translation>Bernstein</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Slate</source>
        <translation>Schiefergrau</translation>
    </message>
</context>
<context>
    <name>TeamSignIn</name>
    <message>
        <source>Team Server URL (e.g. %1)</source>
        <translation>URL des Team-Servers (z. B. %1)</translation>
    </message>
    <message>
        <source>Invite Code (e.g. %1)</source>
        <translation>Einladungscode (z. B. %1)</translation>
    </message>
</context>
<context>
    <name>kaplo::AccountModels</name>
    <message>
        <source>None (Insecure)</source>
        <translation>Keine (unsicher)</translation>
    </message>
    <message>
        <source>Password / App Password</source>
        <translation>Passwort / App-Passwort</translation>
    </message>
</context>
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
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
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
    <name>kaplo::AddressCompleter</name>
    <message>
        <source>Address Suggestions</source>
        <translation>Adressvorschläge</translation>
    </message>
</context>
<context>
    <name>kaplo::AttachmentChip</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Open in Default App</source>
        <translation>Mit Standardprogramm öffnen</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Attachment Not Opened</source>
        <translation>Anhang nicht geöffnet</translation>
    </message>
    <message>
        <source>“%1” was not opened because it could run a program on this computer. Save it and open it yourself only if you trust the sender.</source>
        <translation>„%1“ wurde nicht geöffnet, weil es ein Programm auf diesem Computer ausführen könnte. Speichern Sie den Anhang und öffnen Sie ihn selbst nur, wenn Sie dem Absender vertrauen.</translation>
    </message>
    <message>
        <source>Could not open “%1”: no copy of it could be written in %2.</source>
        <translation>„%1“ konnte nicht geöffnet werden: In %2 konnte keine Kopie davon angelegt werden.</translation>
    </message>
    <message>
        <source>No program on this computer opens “%1”. Save it and open it with a program of your choice.</source>
        <translation>Kein Programm auf diesem Computer kann „%1“ öffnen. Speichern Sie den Anhang und öffnen Sie ihn mit einem Programm Ihrer Wahl.</translation>
    </message>
    <message>
        <source>Attachment Not Saved</source>
        <translation>Anhang nicht gespeichert</translation>
    </message>
    <message>
        <source>Attachment Not Copied</source>
        <translation>Anhang nicht kopiert</translation>
    </message>
    <message>
        <source>Could not drag “%1” out: no copy of it could be written in %2.</source>
        <translation>„%1“ konnte nicht herausgezogen werden: In %2 konnte keine Kopie davon angelegt werden.</translation>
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
    <name>kaplo::CabinetBar</name>
    <message>
        <source>Return to Reception</source>
        <translation>Zurück in den Posteingang</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Auf den Schreibtisch zurücklegen</translation>
    </message>
    <message>
        <source>Filed in Cabinet · Originally in %1</source>
        <translation>Im Aktenschrank abgelegt · Ursprünglich in %1</translation>
    </message>
    <message>
        <source>Filed in Cabinet</source>
        <translation>Im Aktenschrank abgelegt</translation>
    </message>
</context>
<context>
    <name>kaplo::CacheProgressWindow</name>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
    <message>
        <source>Getting your mail cache ready</source>
        <translation>Ihr Mail-Cache wird vorbereitet</translation>
    </message>
    <message>
        <source>Fennowick opens once this is done.</source>
        <translation>Fennowick öffnet sich, sobald das erledigt ist.</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3</source>
        <translation>Schritt %1 von %2: %3</translation>
    </message>
    <message>
        <source>Time taken so far: %1</source>
        <translation>Bisher benötigte Zeit: %1</translation>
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
    <name>kaplo::ComposeLinkPopover</name>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert Hyperlink</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Link address</source>
        <translation>Linkadresse</translation>
    </message>
    <message>
        <source>Link text (optional if selected)</source>
        <translation>Linktext (optional, wenn Text markiert ist)</translation>
    </message>
    <message>
        <source>Link text</source>
        <translation>Linktext</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeModel</name>
    <message>
        <source>On %1, %2 wrote:</source>
        <extracomment>the line above a quoted reply in the mail being written; %1 the original&apos;s date, %2 its sender</extracomment>
        <translation>Am %1 schrieb %2:</translation>
    </message>
    <message>
        <source>---------- Forwarded message ----------</source>
        <translation>---------- Weitergeleitete Nachricht ----------</translation>
    </message>
    <message>
        <source>From: %1</source>
        <extracomment>a line of the forwarded message&apos;s header block in the mail being written</extracomment>
        <translation>Von: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Subject: %1</source>
        <translation>Betreff: %1</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeView</name>
    <message>
        <source>New Message</source>
        <translation>Neue Nachricht</translation>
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
        <source>Resume Draft</source>
        <translation>Entwurf fortsetzen</translation>
    </message>
    <message>
        <source>Rich HTML</source>
        <translation>Formatiertes HTML</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Send (Ctrl+Return)</source>
        <translation>Senden (Strg+Eingabe)</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>name@example.com, …</source>
        <translation>name@example.com,…</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Cc / Bcc</source>
        <translation>Cc / Bcc</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Bcc</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Bcc:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Insert Link</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Plain / Clean HTML</source>
        <translation>Text / schlichtes HTML</translation>
    </message>
    <message>
        <source>Attach…</source>
        <translation>Anhängen…</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signatur</translation>
    </message>
    <message>
        <source>Waiting On after send</source>
        <translation>Nach dem Senden: Warten auf Antwort</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>No Signature</source>
        <translation>Keine Signatur</translation>
    </message>
    <message>
        <source>Signature: %1</source>
        <translation>Signatur: %1</translation>
    </message>
    <message>
        <source>Shared · Auto</source>
        <translation>Geteilt · Automatisch</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>%1 (Shared)</source>
        <comment>a signature an admin keeps</comment>
        <translation>%1 (geteilt)</translation>
    </message>
    <message>
        <source>Draft restored</source>
        <translation>Entwurf wiederhergestellt</translation>
    </message>
    <message>
        <source>Draft saved</source>
        <translation>Entwurf gespeichert</translation>
    </message>
    <message>
        <source>SMTP: %1:%2</source>
        <translation>SMTP: %1:%2</translation>
    </message>
    <message>
        <source>Folders cannot be attached: %1. Attach the files in them, or a compressed copy of the folder.</source>
        <translation>Ordner können nicht angehängt werden: %1. Hängen Sie die Dateien darin oder eine komprimierte Kopie des Ordners an.</translation>
    </message>
    <message>
        <source>Not attached (unreadable or larger than 100 MB): %1</source>
        <translation>Nicht angehängt (nicht lesbar oder größer als 100 MB): %1</translation>
    </message>
    <message>
        <source>Show Cc and Bcc (Ctrl+Shift+C)</source>
        <translation>Cc und Bcc zeigen (Strg+Umschalt+C)</translation>
    </message>
    <message>
        <source>Discard Draft?</source>
        <translation>Entwurf verwerfen?</translation>
    </message>
    <message>
        <source>The text of this message and its attached files will be deleted.</source>
        <translation>Der Text dieser Nachricht und ihre angehängten Dateien werden gelöscht.</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposerSpelling</name>
    <message>
        <source>Spelling Language</source>
        <translation>Sprache der Rechtschreibprüfung</translation>
    </message>
    <message>
        <source>No Guesses Found</source>
        <translation>Keine Vorschläge gefunden</translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
</context>
<context>
    <name>kaplo::ConnectionTestError</name>
    <message>
        <source>Could not connect to the %1 server at %2: %3</source>
        <translation>Keine Verbindung zum %1-Server unter %2: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 did not answer in time.</source>
        <translation>Der %1-Server unter %2 hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>No secure connection to the %1 server at %2: %3</source>
        <translation>Keine sichere Verbindung zum %1-Server unter %2: %3</translation>
    </message>
    <message>
        <source>The server at %2 does not answer as an %1 server. It said: %3</source>
        <translation>Der Server unter %2 antwortet nicht wie ein %1-Server. Seine Antwort: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the user name or password. It said: %3</source>
        <translation>Der %1-Server unter %2 hat Benutzername oder Passwort abgelehnt. Seine Antwort: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the test. It said: %3</source>
        <translation>Der %1-Server unter %2 hat den Test abgelehnt. Seine Antwort: %3</translation>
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
    <message>
        <source>starred</source>
        <translation>markiert</translation>
    </message>
    <message>
        <source>with attachments</source>
        <translation>mit Anhängen</translation>
    </message>
</context>
<context>
    <name>kaplo::DeferReminderPopover</name>
    <message>
        <source>Defer Reminder</source>
        <translation>Erinnerung zum Zurückstellen</translation>
    </message>
    <message>
        <source>Stays in its tray and returns to Action required when due.</source>
        <translation>Bleibt in seiner Ablage und kehrt bei Fälligkeit zu „Zu erledigen“ zurück.</translation>
    </message>
    <message>
        <source>Later Today (%1)</source>
        <translation>Später heute (%1)</translation>
    </message>
    <message>
        <source>Tomorrow Morning (%1)</source>
        <translation>Morgen früh (%1)</translation>
    </message>
    <message>
        <source>Next Week (Monday %1)</source>
        <translation>Nächste Woche (Montag %1)</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
        <translation>d. MMM yyyy</translation>
    </message>
    <message>
        <source>Custom</source>
        <extracomment>the name of the custom reminder date field</extracomment>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Set Custom Reminder</source>
        <translation>Eigene Erinnerung setzen</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskMembers</name>
    <message>
        <source>Me</source>
        <translation>Ich</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskNoteStrip</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Clear Note</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>Add an internal desk note (never sent to recipients)…</source>
        <translation>Interne Schreibtischnotiz hinzufügen (wird nie an Empfänger gesendet)…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskPropertiesBar</name>
    <message>
        <source>Action required</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>Warten auf Antwort</translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation>Notiz bearbeiten</translation>
    </message>
    <message>
        <source>Desk Note</source>
        <translation>Schreibtischnotiz</translation>
    </message>
    <message>
        <source>Ref &amp; %1</source>
        <translation>Ref. &amp; %1</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ablegen</translation>
    </message>
    <message>
        <source>Archive completed correspondence into Filing Cabinet</source>
        <translation>Erledigte Korrespondenz im Aktenschrank ablegen</translation>
    </message>
    <message>
        <source>Deferred · %1</source>
        <translation>Zurückgestellt · %1</translation>
    </message>
    <message>
        <source>Defer</source>
        <extracomment>a button: put the message off until a reminder</extracomment>
        <translation>Zurückstellen</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Zurück in den Posteingang</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Arbeitsbereich</translation>
    </message>
    <message>
        <source>No Workspace</source>
        <translation>Kein Arbeitsbereich</translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <extracomment>who sees the message: the desk&apos;s members, or its owner only</extracomment>
        <translation>Auf dem Schreibtisch geteilt</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Assigned: %1</source>
        <translation>Zugewiesen: %1</translation>
    </message>
    <message>
        <source>Private (My Eyes Only)</source>
        <translation>Privat (nur für mich)</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Auf %1 teilen</translation>
    </message>
    <message>
        <source>Assign to:</source>
        <translation>Zuweisen an:</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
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
    <message>
        <source>Team Members</source>
        <translation>Teammitglieder</translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation>Einladungscode</translation>
    </message>
    <message>
        <source>An admin has access to every desk of the team.</source>
        <translation>Ein Administrator hat Zugriff auf jeden Schreibtisch des Teams.</translation>
    </message>
    <message>
        <source>The invite gives access to the desk &quot;%1&quot; only.</source>
        <translation>Die Einladung gibt nur Zugriff auf den Schreibtisch „%1“.</translation>
    </message>
</context>
<context>
    <name>kaplo::DesktopNotificationCenter</name>
    <message>
        <source>Open</source>
        <extracomment>the action of a desktop notification: show the message</extracomment>
        <translation>Öffnen</translation>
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
    <name>kaplo::HttpTransportError</name>
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation>Die Antwort ist länger als %1 Byte.</translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation>Die Antwort ist nicht in der dafür vorgesehenen Zeit eingetroffen.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>Could not connect to the server: %1</source>
        <translation>Keine Verbindung zum Server: %1</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made: %1</source>
        <translation>Es konnte keine sichere Verbindung zum Server hergestellt werden: %1</translation>
    </message>
    <message>
        <source>The server redirected the request to another address, which is not followed so that no password or token goes there: %1</source>
        <translation>Der Server hat die Anfrage an eine andere Adresse umgeleitet. Ihr wird nicht gefolgt, damit kein Passwort und kein Token dorthin gelangt: %1</translation>
    </message>
    <message>
        <source>The connection to the server failed: %1</source>
        <translation>Die Verbindung zum Server ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>kaplo::IMAPError</name>
    <message>
        <source>Text with a line break or NUL character cannot be sent to the server.</source>
        <translation>Text mit einem Zeilenumbruch oder NUL-Zeichen kann nicht an den Server gesendet werden.</translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation>Der Server hat vor dem TLS-Handshake Daten gesendet.</translation>
    </message>
    <message>
        <source>The server does not accept a password sign-in (LOGINDISABLED).</source>
        <translation>Der Server nimmt keine Anmeldung mit Passwort an (LOGINDISABLED).</translation>
    </message>
    <message>
        <source>Connection failed: %1</source>
        <translation>Verbindung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>TLS-Handshake fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation>Der Mailserver hat nicht rechtzeitig geantwortet (%1).</translation>
    </message>
    <message>
        <source>Sign-in failed: %1</source>
        <translation>Anmeldung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>IMAP command failed: %1</source>
        <translation>IMAP-Befehl fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Unexpected server response: %1</source>
        <translation>Unerwartete Serverantwort: %1</translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation>Nicht mit dem Mailserver verbunden.</translation>
    </message>
    <message>
        <source>The IMAP server hostname or port is invalid.</source>
        <translation>Hostname oder Port des IMAP-Servers ist ungültig.</translation>
    </message>
    <message>
        <source>The server requires an encrypted connection. Choose TLS or STARTTLS in the account&apos;s security setting.</source>
        <translation>Der Server verlangt eine verschlüsselte Verbindung. Wählen Sie TLS oder STARTTLS in der Sicherheitseinstellung des Kontos.</translation>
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
    <name>kaplo::JsonDecodingError</name>
    <message>
        <source>The data is not valid JSON (%1).</source>
        <translation>Die Daten sind kein gültiges JSON (%1).</translation>
    </message>
    <message>
        <source>The data could not be read: %1 is missing.</source>
        <translation>Die Daten konnten nicht gelesen werden: %1 fehlt.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 should be %2.</source>
        <translation>Die Daten konnten nicht gelesen werden: %1 sollte %2 sein.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 has an invalid value (%2).</source>
        <translation>Die Daten konnten nicht gelesen werden: %1 hat einen ungültigen Wert (%2).</translation>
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
    <name>kaplo::KeychainError</name>
    <message>
        <source>Keyring error (%1)</source>
        <translation>Schlüsselbundfehler (%1)</translation>
    </message>
    <message>
        <source>Keyring error: %1 (%2)</source>
        <translation>Schlüsselbundfehler: %1 (%2)</translation>
    </message>
    <message>
        <source>Failed to encode credential data.</source>
        <translation>Die Zugangsdaten konnten nicht kodiert werden.</translation>
    </message>
    <message>
        <source>The keyring is not available: no Secret Service is running in this session. Start your desktop&apos;s keyring (such as GNOME Keyring or KWallet) and try again.</source>
        <translation>Der Schlüsselbund ist nicht verfügbar: In dieser Sitzung läuft kein Secret Service. Starten Sie den Schlüsselbund Ihrer Arbeitsumgebung (etwa GNOME Keyring oder KWallet) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Der Schlüsselbund ist gesperrt. Entsperren Sie ihn in der Schlüsselbundverwaltung Ihrer Arbeitsumgebung (etwa „Passwörter und Verschlüsselung“) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The keyring has no default collection that can keep passwords: it is missing or could not be opened. Set up a default keyring in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Der Schlüsselbund hat keine Standardsammlung für Passwörter: Sie fehlt oder konnte nicht geöffnet werden. Richten Sie in der Schlüsselbundverwaltung Ihrer Arbeitsumgebung (etwa „Passwörter und Verschlüsselung“) einen Standardschlüsselbund ein und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The connection to the Secret Service was lost, and a new one failed too. Try again; if it keeps failing, restart your desktop&apos;s keyring.</source>
        <translation>Die Verbindung zum Secret Service ging verloren, und auch eine neue schlug fehl. Versuchen Sie es erneut; wenn es weiter fehlschlägt, starten Sie den Schlüsselbund Ihrer Arbeitsumgebung neu.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabase</name>
    <message>
        <source>Indexing attachments and conversations</source>
        <translation>Anhänge und Unterhaltungen werden indiziert</translation>
    </message>
    <message>
        <source>Indexing the trays and statuses by date</source>
        <translation>Ablagen und Status werden nach Datum indiziert</translation>
    </message>
    <message>
        <source>Storing message texts apart from the lists</source>
        <translation>Nachrichtentexte werden getrennt von den Listen gespeichert</translation>
    </message>
    <message>
        <source>Compressing the stored bodies</source>
        <translation>Gespeicherte Nachrichtentexte werden komprimiert</translation>
    </message>
    <message>
        <source>Making the full-text index smaller</source>
        <translation>Volltextindex wird verkleinert</translation>
    </message>
    <message>
        <source>Keeping the attachments of drafts</source>
        <translation>Anhänge von Entwürfen werden aufbewahrt</translation>
    </message>
    <message>
        <source>Indexing Chinese, Japanese and Korean words</source>
        <translation>Chinesische, japanische und koreanische Wörter werden indiziert</translation>
    </message>
    <message>
        <source>Linking conversations by their headers</source>
        <translation>Unterhaltungen werden über ihre Kopfzeilen verknüpft</translation>
    </message>
    <message>
        <source>Indexing the people you correspond with</source>
        <translation>Ihre Korrespondenzpartner werden indiziert</translation>
    </message>
    <message>
        <source>Remembering where deleted mail came from</source>
        <translation>Herkunft gelöschter Mails wird gespeichert</translation>
    </message>
    <message>
        <source>Indexing new mail in the background</source>
        <translation>Neue Mails werden im Hintergrund indiziert</translation>
    </message>
    <message>
        <source>Giving back mail nobody filed</source>
        <translation>Nicht abgelegte Mails werden zurückgegeben</translation>
    </message>
    <message>
        <source>Keeping the trays of moved and restored mail</source>
        <translation>Ablagen verschobener und wiederhergestellter Mails werden bewahrt</translation>
    </message>
    <message>
        <source>Storing new mail faster</source>
        <translation>Neue Mails werden schneller gespeichert</translation>
    </message>
    <message>
        <source>Keeping team changes until the team server has them</source>
        <translation>Team-Änderungen werden bis zur Annahme durch den Team-Server aufbewahrt</translation>
    </message>
    <message>
        <source>Making the file smaller</source>
        <translation>Datei wird verkleinert</translation>
    </message>
    <message>
        <source>Reading back your data from the damaged cache</source>
        <translation>Ihre Daten werden aus dem beschädigten Cache gelesen</translation>
    </message>
    <message>
        <source>Keeping a copy of your data apart</source>
        <translation>Eine Kopie Ihrer Daten wird getrennt aufbewahrt</translation>
    </message>
    <message>
        <source>Restoring your data from the copy kept apart</source>
        <translation>Ihre Daten werden aus der getrennt aufbewahrten Kopie wiederhergestellt</translation>
    </message>
    <message>
        <source>Putting mail without a place in Reception</source>
        <translation>Mail ohne Platz wird in den Posteingang gelegt</translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabaseError</name>
    <message>
        <source>Failed to open mail cache: %1</source>
        <translation>Der Mail-Zwischenspeicher konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Database prepare error: %1</source>
        <translation>Datenbankfehler beim Vorbereiten: %1</translation>
    </message>
    <message>
        <source>Database write error: %1</source>
        <translation>Datenbankfehler beim Schreiben: %1</translation>
    </message>
    <message>
        <source>Database read error: %1</source>
        <translation>Datenbankfehler beim Lesen: %1</translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full. Make room on it, then try again.</source>
        <translation>Der Datenträger mit dem Mail-Zwischenspeicher ist voll. Schaffen Sie Platz und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full (%1 free). Make room on it, then try again.</source>
        <translation>Der Datenträger mit dem Mail-Zwischenspeicher ist voll (%1 frei). Schaffen Sie Platz und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The mail cache is damaged (%1). Quit Fennowick and start it again: it keeps the damaged file aside, starts a new cache with your accounts, desks, drafts and Outbox, and syncs your mail again from the servers.</source>
        <translation>Der Mail-Zwischenspeicher ist beschädigt (%1). Beenden Sie Fennowick und starten Sie es erneut: Es legt die beschädigte Datei beiseite, beginnt einen neuen Zwischenspeicher mit Ihren Konten, Schreibtischen, Entwürfen und dem Postausgang und synchronisiert Ihre E-Mails erneut von den Servern.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one. Accounts, desks, drafts and the Outbox kept in it are gone: add your accounts again in Settings, and your mail syncs again from the servers.</source>
        <translation>Der Mail-Zwischenspeicher fehlte oder war leer, daher hat Fennowick einen neuen angelegt. Die darin gespeicherten Konten, Schreibtische, Entwürfe und der Postausgang sind verloren: Fügen Sie Ihre Konten in den Einstellungen erneut hinzu, dann werden Ihre E-Mails wieder von den Servern synchronisiert.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one from the copy of your accounts, desks, drafts and Outbox kept beside it; your mail syncs again from the servers.</source>
        <translation>Der Mail-Zwischenspeicher fehlte oder war leer, daher hat Fennowick einen neuen aus der daneben gespeicherten Kopie Ihrer Konten, Schreibtische, Entwürfe und des Postausgangs angelegt; Ihre E-Mails werden erneut von den Servern synchronisiert.</translation>
    </message>
    <message>
        <source>The mail cache was damaged. Fennowick kept it as “%1” and started a new one; your mail syncs again from the servers.</source>
        <translation>Der Mail-Zwischenspeicher war beschädigt. Fennowick hat ihn als „%1“ aufbewahrt und einen neuen angelegt; Ihre E-Mails werden erneut von den Servern synchronisiert.</translation>
    </message>
    <message>
        <source> Everything kept only on this computer was carried over.</source>
        <translation> Alles, was nur auf diesem Computer gespeichert war, wurde übernommen.</translation>
    </message>
    <message>
        <source> These were pieced together from what was left of it and may miss entries: %1.</source>
        <translation> Folgendes wurde aus den Resten zusammengesetzt und kann unvollständig sein: %1.</translation>
    </message>
    <message>
        <source> These could not be read back from it: %1.</source>
        <translation> Folgendes konnte daraus nicht wieder gelesen werden: %1.</translation>
    </message>
    <message>
        <source> One message lay on a desk, tray or workspace, or with a member, that could not be read back: it returns to Reception.</source>
        <translation> Eine Nachricht lag auf einem Schreibtisch, in einer Ablage, einem Arbeitsbereich oder bei einem Mitglied, das nicht wieder gelesen werden konnte: Sie kehrt in den Posteingang zurück.</translation>
    </message>
    <message>
        <source> %1 messages lay on desks, trays or workspaces, or with members, that could not be read back: they return to Reception.</source>
        <translation> %1 Nachrichten lagen auf Schreibtischen, in Ablagen, Arbeitsbereichen oder bei Mitgliedern, die nicht wieder gelesen werden konnten: Sie kehren in den Posteingang zurück.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailPrinting</name>
    <message>
        <source>PDF Not Saved</source>
        <translation>PDF nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>kaplo::MailStore</name>
    <message>
        <source>Cannot add another %1: its sort order would pass 2,147,483,647. Give an existing %1 a lower sort order first.</source>
        <translation>%1 kann nicht hinzugefügt werden: Die Sortierreihenfolge würde 2.147.483.647 überschreiten. Geben Sie zuerst einem vorhandenen Eintrag (%1) eine niedrigere Sortierreihenfolge.</translation>
    </message>
    <message>
        <source>All Done!</source>
        <translation>Alles erledigt!</translation>
    </message>
    <message>
        <source>Every tray on %1 is clear.</source>
        <translation>Alle Ablagen auf %1 sind leer.</translation>
    </message>
    <message>
        <source>Reception Cleared</source>
        <translation>Posteingang geleert</translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed.</source>
        <translation>Alle eingehende Korrespondenz wurde zugeordnet.</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Posteingang</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Aktenschrank</translation>
    </message>
    <message>
        <source>The account this message came from is no longer set up in Fennowick.</source>
        <translation>Das Konto, von dem diese Nachricht stammt, ist in Fennowick nicht mehr eingerichtet.</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>In den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>The message is no longer in the Trash.</source>
        <translation>Die Nachricht ist nicht mehr im Papierkorb.</translation>
    </message>
    <message>
        <source>Mail link ignored: %1</source>
        <translation>Mail-Link ignoriert: %1</translation>
    </message>
    <message>
        <source>The message could not be forwarded: %1</source>
        <translation>Die Nachricht konnte nicht weitergeleitet werden: %1</translation>
    </message>
    <message>
        <source>Invite link ignored: %1</source>
        <translation>Einladungslink ignoriert: %1</translation>
    </message>
    <message>
        <source>Rule saved for %1</source>
        <translation>Regel für %1 gespeichert</translation>
    </message>
    <message>
        <source> (%1 routed now)</source>
        <translation> (%1 jetzt zugeordnet)</translation>
    </message>
    <message>
        <source>Results in the cache</source>
        <translation>Ergebnisse im Zwischenspeicher</translation>
    </message>
    <message>
        <source>Searching the server…</source>
        <translation>Suche auf dem Server…</translation>
    </message>
    <message>
        <source>Results from the server</source>
        <translation>Ergebnisse vom Server</translation>
    </message>
    <message>
        <source>its copy in the Sent folder could not be filed (%1)</source>
        <translation>seine Kopie konnte nicht im Ordner „Gesendet“ abgelegt werden (%1)</translation>
    </message>
    <message>
        <source>its copy on this computer could not be kept (%1)</source>
        <translation>seine Kopie auf diesem Computer konnte nicht behalten werden (%1)</translation>
    </message>
    <message>
        <source>Message sent, but %1.</source>
        <translation>Nachricht gesendet, aber %1.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Message sent</source>
        <translation>Nachricht gesendet</translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation>Nachricht gesendet</translation>
    </message>
    <message>
        <source>Delivered via %1</source>
        <translation>Zugestellt über %1</translation>
    </message>
    <message>
        <source>Saved to Outbox — will retry when connected</source>
        <translation>Im Postausgang gespeichert – wird erneut versucht, sobald eine Verbindung besteht</translation>
    </message>
    <message>
        <source>Offline — queued in Outbox</source>
        <translation>Offline – im Postausgang eingereiht</translation>
    </message>
    <message>
        <source>Outbox Delivered</source>
        <translation>Postausgang zugestellt</translation>
    </message>
    <message>
        <source>The Outbox message “%1” was not sent: %2</source>
        <translation>Die Nachricht „%1“ im Postausgang wurde nicht gesendet: %2</translation>
    </message>
    <message>
        <source>Signature saved</source>
        <translation>Signatur gespeichert</translation>
    </message>
    <message>
        <source>Signature deleted</source>
        <translation>Signatur gelöscht</translation>
    </message>
    <message>
        <source>Checking mail…</source>
        <translation>E-Mails werden abgerufen…</translation>
    </message>
    <message>
        <source>Team Sync: %1</source>
        <translation>Team-Synchronisierung: %1</translation>
    </message>
    <message>
        <source>Sign in to your Team Server first.</source>
        <translation>Melden Sie sich zuerst bei Ihrem Team-Server an.</translation>
    </message>
    <message>
        <source>Moved to %1</source>
        <translation>Verschoben nach %1</translation>
    </message>
    <message>
        <source>Restored to Desk</source>
        <translation>Auf den Schreibtisch zurückgelegt</translation>
    </message>
    <message>
        <source>Filed to Cabinet</source>
        <translation>Im Aktenschrank abgelegt</translation>
    </message>
    <message>
        <source>Returned to Reception</source>
        <translation>Zurück in den Posteingang</translation>
    </message>
    <message>
        <source>Moved %1 to %2</source>
        <translation>%1 nach %2 verschoben</translation>
    </message>
    <message>
        <source>item</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>items</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>Marked %1 as %2</source>
        <translation>%1 als „%2“ markiert</translation>
    </message>
    <message>
        <source>Assigned %1 to %2</source>
        <translation>%1 an %2 zugewiesen</translation>
    </message>
    <message>
        <source>Cleared assignee on %1</source>
        <translation>Zuweisung bei %1 aufgehoben</translation>
    </message>
    <message>
        <source>Filed %1 to Cabinet</source>
        <translation>%1 im Aktenschrank abgelegt</translation>
    </message>
    <message>
        <source>The team server will not hear of the change to %1: it could not be kept (%2).</source>
        <translation>Der Team-Server erfährt nichts von der Änderung an %1: Sie konnte nicht gespeichert werden (%2).</translation>
    </message>
    <message>
        <source>The team server refused the change to %1, so it was undone here: %2</source>
        <translation>Der Team-Server hat die Änderung an %1 abgelehnt, daher wurde sie hier rückgängig gemacht: %2</translation>
    </message>
    <message>
        <source>The team server refused the change to %1 (%2), and it could not be undone here: %3</source>
        <translation>Der Team-Server hat die Änderung an %1 abgelehnt (%2), und sie konnte hier nicht rückgängig gemacht werden: %3</translation>
    </message>
    <message>
        <source>The team server no longer accepts this session.</source>
        <translation>Der Team-Server nimmt diese Sitzung nicht mehr an.</translation>
    </message>
    <message>
        <source>You were signed out of the team server: %1 Sign in again to go on.</source>
        <translation>Sie wurden vom Team-Server abgemeldet: %1 Melden Sie sich erneut an, um fortzufahren.</translation>
    </message>
    <message>
        <source>%1 was given the passwords of the team&apos;s shared mail accounts (%2). Change those passwords now: removing %1 from the team does not take them back.</source>
        <extracomment>%1 is the removed member&apos;s name, %2 a list of mail addresses</extracomment>
        <translation>%1 hat die Passwörter der gemeinsamen E-Mail-Konten des Teams erhalten (%2). Ändern Sie diese Passwörter jetzt: Das Entfernen von %1 aus dem Team nimmt sie nicht zurück.</translation>
    </message>
    <message>
        <source>Only a Team Admin can change what the team shares.</source>
        <translation>Nur ein Team-Admin kann ändern, was das Team teilt.</translation>
    </message>
    <message>
        <source>The message is no longer in %1.</source>
        <translation>Die Nachricht ist nicht mehr in %1.</translation>
    </message>
    <message>
        <source>%1 is no longer shared from here, but the team&apos;s members keep the mailbox. Change its password to end their access.</source>
        <extracomment>%1 is the account&apos;s mail address</extracomment>
        <translation>%1 wird von hier aus nicht mehr geteilt, aber die Mitglieder des Teams behalten das Postfach. Ändern Sie sein Passwort, um ihren Zugang zu beenden.</translation>
    </message>
    <message numerus="yes">
        <source>%n Outbox message(s) could not be read back and will not be sent; Settings, Reading &amp; Alerts lists them to be deleted.</source>
        <translation>
            <numerusform>%n Nachricht im Postausgang konnte nicht gelesen werden und wird nicht gesendet; Einstellungen, Lesen &amp; Hinweise führt sie zum Löschen auf.</numerusform>
            <numerusform>%n Nachrichten im Postausgang konnten nicht gelesen werden und werden nicht gesendet; Einstellungen, Lesen &amp; Hinweise führt sie zum Löschen auf.</numerusform>
        </translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Drafts</source>
        <extracomment>the server&apos;s folder of drafts</extracomment>
        <translation>Entwürfe</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Junk</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation>„%1“ konnte nicht in %2 gespeichert werden: %3.</translation>
    </message>
    <message>
        <source>Attach Files</source>
        <translation>Dateien anhängen</translation>
    </message>
</context>
<context>
    <name>kaplo::MailtoLinkError</name>
    <message>
        <source>The link is not a mail link.</source>
        <translation>Der Link ist kein Mail-Link.</translation>
    </message>
    <message>
        <source>The mail link is too long.</source>
        <translation>Der Mail-Link ist zu lang.</translation>
    </message>
    <message>
        <source>The mail link puts a line break in its &quot;%1&quot; field.</source>
        <translation>Der Mail-Link enthält einen Zeilenumbruch im Feld „%1“.</translation>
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
    <message>
        <source>Clear Search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>More Toolbar Actions</source>
        <translation>Weitere Aktionen der Werkzeugleiste</translation>
    </message>
    <message numerus="yes">
        <source>%n new message(s)</source>
        <translation>
            <numerusform>%n neue Nachricht</numerusform>
            <numerusform>%n neue Nachrichten</numerusform>
        </translation>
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
    <message>
        <source>“%1” is in the Trash and will be deleted from the server for good.</source>
        <translation>„%1“ liegt im Papierkorb und wird endgültig vom Server gelöscht.</translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in the Trash will be deleted from the server for good.</source>
        <translation>
            <numerusform>%n Nachricht im Papierkorb wird endgültig vom Server gelöscht.</numerusform>
            <numerusform>%n Nachrichten im Papierkorb werden endgültig vom Server gelöscht.</numerusform>
        </translation>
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
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageDetailView</name>
    <message>
        <source>No Correspondence Selected</source>
        <translation>Keine Korrespondenz ausgewählt</translation>
    </message>
    <message>
        <source>Select an item from the list to read and manage its status.</source>
        <translation>Wählen Sie einen Eintrag in der Liste aus, um ihn zu lesen und seinen Status zu verwalten.</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileError</name>
    <message>
        <source>The message file %1 could not be read: %2.</source>
        <translation>Die Nachrichtendatei %1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The message file %1 is %2, larger than the %3 Fennowick opens.</source>
        <translation>Die Nachrichtendatei %1 ist %2 groß, mehr als die %3, die Fennowick öffnet.</translation>
    </message>
    <message>
        <source>The file %1 is not a mail message: it does not start with the headers of one (From, To, Subject, Date).</source>
        <translation>Die Datei %1 ist keine E-Mail-Nachricht: Sie beginnt nicht mit deren Headern (From, To, Subject, Date).</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileSaving</name>
    <message>
        <source>message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Mail messages (*.eml)</source>
        <translation>E-Mail-Nachrichten (*.eml)</translation>
    </message>
    <message>
        <source>The message could not be fetched from its server: </source>
        <translation>Die Nachricht konnte nicht von ihrem Server abgerufen werden: </translation>
    </message>
    <message>
        <source>Message Not Saved</source>
        <translation>Nachricht nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileWindow</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation>Externe Bilder werden zum Schutz Ihrer Privatsphäre blockiert.</translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
    <message>
        <source>Message Not Opened</source>
        <translation>Nachricht nicht geöffnet</translation>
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
    <name>kaplo::MessageModels</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>Starred</source>
        <translation>Markiert</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageReaderPane</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation>Externe Bilder werden zum Schutz Ihrer Privatsphäre blockiert.</translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Loading message…</source>
        <translation>Nachricht wird geladen…</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
    <message>
        <source>Empty Message</source>
        <translation>Leere Nachricht</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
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
        <source>Star Message</source>
        <translation>Nachricht markieren</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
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
        <source>Add / Edit Desk Note</source>
        <translation>Schreibtischnotiz hinzufügen / bearbeiten</translation>
    </message>
    <message>
        <source>View Message Headers</source>
        <translation>Nachrichten-Header anzeigen</translation>
    </message>
    <message>
        <source>Load Remote Images</source>
        <translation>Externe Bilder laden</translation>
    </message>
    <message>
        <source>Less</source>
        <extracomment>a button that shows or hides the full list of recipients</extracomment>
        <translation>Weniger</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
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
        <source>Thread (%1)</source>
        <translation>Unterhaltung (%1)</translation>
    </message>
    <message>
        <source>This message has no readable content.</source>
        <translation>Diese Nachricht hat keinen lesbaren Inhalt.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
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
    <message>
        <source>Desk Overview</source>
        <translation>Schreibtischübersicht</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Arbeitsbereiche</translation>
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
    <name>kaplo::NotificationAndSoundManager</name>
    <message>
        <source>Off</source>
        <extracomment>the launcher badge shows no count</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Reception Count</source>
        <translation>Anzahl im Posteingang</translation>
    </message>
    <message>
        <source>Action Required Count</source>
        <translation>Anzahl „Zu erledigen“</translation>
    </message>
    <message>
        <source>Reception + Action Required</source>
        <translation>Posteingang + Zu erledigen</translation>
    </message>
    <message>
        <source>%1 (+%2 more)</source>
        <translation>%1 (+%2 weitere)</translation>
    </message>
    <message>
        <source>(No Subject)</source>
        <translation>(Kein Betreff)</translation>
    </message>
</context>
<context>
    <name>kaplo::OAuth2Error</name>
    <message>
        <source>State mismatch or missing code.</source>
        <translation>Der Status stimmt nicht überein oder der Code fehlt.</translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation>Ungültige Autorisierungsadresse.</translation>
    </message>
    <message>
        <source>Enter your %1 OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.</source>
        <translation>Geben Sie vor der Anmeldung Ihre %1-OAuth2-Client-ID unter Einstellungen → Konten / OAuth2 ein.</translation>
    </message>
    <message>
        <source>OAuth2 session expired for %1. Please sign in again.</source>
        <translation>Die OAuth2-Sitzung für %1 ist abgelaufen. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Failed to open local OAuth2 callback listener: %1</source>
        <translation>Der lokale OAuth2-Rückrufempfänger konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled or denied: %1</source>
        <translation>Die Anmeldung wurde abgebrochen oder abgelehnt: %1</translation>
    </message>
    <message>
        <source>Token exchange failed: %1</source>
        <translation>Tokenaustausch fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Sign-in timed out: the browser did not come back with an answer. Try again.</source>
        <translation>Zeitüberschreitung bei der Anmeldung: Der Browser hat keine Antwort zurückgegeben. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Sign-in was cancelled.</source>
        <translation>Die Anmeldung wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>kaplo::RawHeadersSheet</name>
    <message>
        <source>Message Headers</source>
        <translation>Nachrichten-Header</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>No headers cached.</source>
        <translation>Keine Header zwischengespeichert.</translation>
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
    <message>
        <source>Reading &amp; Alerts</source>
        <translation>Lesen &amp; Hinweise</translation>
    </message>
    <message>
        <source>A message queued on %1 could not be read back and will not be sent.</source>
        <translation>Eine am %1 eingereihte Nachricht konnte nicht gelesen werden und wird nicht gesendet.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete the message that could not be read back</source>
        <translation>Die Nachricht löschen, die nicht gelesen werden konnte</translation>
    </message>
</context>
<context>
    <name>kaplo::ReceptionRoutingBar</name>
    <message>
        <source>Route to Desk:</source>
        <translation>Auf den Schreibtisch:</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>In den Aktenschrank</translation>
    </message>
</context>
<context>
    <name>kaplo::RichComposeTextView</name>
    <message>
        <source>Message body</source>
        <translation>Nachrichtentext</translation>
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
    <name>kaplo::RulePickerButton</name>
    <message>
        <source>Always Route…</source>
        <translation>Immer zuordnen…</translation>
    </message>
    <message>
        <source>Always route from %1</source>
        <translation>Immer zuordnen von %1</translation>
    </message>
    <message>
        <source>→ Filing Cabinet</source>
        <translation>→ Aktenschrank</translation>
    </message>
    <message>
        <source>Always route entire domain %1</source>
        <translation>Immer die ganze Domain %1 zuordnen</translation>
    </message>
</context>
<context>
    <name>kaplo::SMTPError</name>
    <message>
        <source>At least one recipient is required.</source>
        <translation>Mindestens ein Empfänger ist erforderlich.</translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation>Vor dem TLS-Handshake sind Daten eingetroffen.</translation>
    </message>
    <message>
        <source>SMTP sign-in failed: %1</source>
        <translation>SMTP-Anmeldung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>SMTP server rejected command (%1): %2</source>
        <translation>Der SMTP-Server hat einen Befehl abgelehnt (%1): %2</translation>
    </message>
    <message>
        <source>Unexpected SMTP response: %1</source>
        <translation>Unerwartete SMTP-Antwort: %1</translation>
    </message>
    <message>
        <source>Not connected to the outgoing SMTP server.</source>
        <translation>Nicht mit dem SMTP-Server für ausgehende Mails verbunden.</translation>
    </message>
    <message>
        <source>The message cannot be sent: %1</source>
        <translation>Die Nachricht kann nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>The message may have been sent, but the SMTP server did not confirm it: %1</source>
        <translation>Die Nachricht wurde vielleicht gesendet, aber der SMTP-Server hat es nicht bestätigt: %1</translation>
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
    <message>
        <source>expanded</source>
        <extracomment>read out after an account&apos;s name in the sidebar, whose folders show or not</extracomment>
        <translation>aufgeklappt</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>zugeklappt</translation>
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
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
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
    <name>kaplo::SignatureModels</name>
    <message>
        <source>Two-column slate layout with micro dots</source>
        <translation>Zweispaltiges Schiefer-Layout mit feinen Punkten</translation>
    </message>
    <message>
        <source>Brand rail, monogram &amp; badge labels</source>
        <translation>Markenleiste, Monogramm &amp; Etiketten</translation>
    </message>
    <message>
        <source>Dark-top header banner &amp; 2-col card</source>
        <translation>Dunkles Kopfbanner &amp; zweispaltige Karte</translation>
    </message>
    <message>
        <source>Split header &amp; clickable link pills</source>
        <translation>Geteilte Kopfzeile &amp; anklickbare Link-Pillen</translation>
    </message>
    <message>
        <source>Luxury serif heading &amp; double rule</source>
        <translation>Edle Serifen-Überschrift &amp; doppelte Linie</translation>
    </message>
    <message>
        <source>Tailored compact ribbon for fast replies</source>
        <translation>Kompaktes Band für schnelle Antworten</translation>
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
        <extracomment>an older date in the message list, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2024&quot;
----------
the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
        <translation>d. MMM yyyy</translation>
    </message>
</context>
<context>
    <name>kaplo::SocketTransportError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation>Verbindung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>TLS-Handshake fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation>Der Mailserver hat nicht rechtzeitig geantwortet (%1).</translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation>Nicht mit dem Mailserver verbunden.</translation>
    </message>
    <message>
        <source>The mail server hostname or port is invalid.</source>
        <translation>Hostname oder Port des Mailservers ist ungültig.</translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation>Der Server hat vor dem TLS-Handshake Daten gesendet.</translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation>TLS-Handshake</translation>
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
    <name>kaplo::SyncError</name>
    <message>
        <source>No saved password found in the keyring for %1.</source>
        <translation>Im Schlüsselbund ist kein Passwort für %1 gespeichert.</translation>
    </message>
    <message>
        <source>Mailbox folder &quot;%1&quot; was not found.</source>
        <translation>Der Ordner „%1“ wurde nicht gefunden.</translation>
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
    <name>kaplo::TeamAPIRecords</name>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Mitglied</translation>
    </message>
    <message>
        <source>Invalid Team Server URL.</source>
        <translation>Ungültige Adresse des Team-Servers.</translation>
    </message>
    <message>
        <source>The Team Server address must start with https://.</source>
        <translation>Die Adresse des Team-Servers muss mit https:// beginnen.</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamOutbox</name>
    <message>
        <source>the desk “%1”</source>
        <translation>den Schreibtisch „%1“</translation>
    </message>
    <message>
        <source>the workspace “%1”</source>
        <translation>den Arbeitsbereich „%1“</translation>
    </message>
    <message>
        <source>the tray “%1”</source>
        <translation>das Fach „%1“</translation>
    </message>
    <message>
        <source>the rule for “%1”</source>
        <translation>die Regel für „%1“</translation>
    </message>
    <message>
        <source>the shared account %1</source>
        <translation>das gemeinsame Konto %1</translation>
    </message>
    <message>
        <source>the signature “%1”</source>
        <translation>die Signatur „%1“</translation>
    </message>
    <message>
        <source>the status of a shared message</source>
        <translation>den Status einer gemeinsamen Nachricht</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamStatusLine</name>
    <message>
        <source>Team: signed out</source>
        <translation>Team: abgemeldet</translation>
    </message>
    <message>
        <source>Team: connecting…</source>
        <translation>Team: verbindet…</translation>
    </message>
    <message>
        <source>Team: connected</source>
        <translation>Team: verbunden</translation>
    </message>
    <message>
        <source>Team server away</source>
        <translation>Team-Server nicht erreichbar</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n change(s) waiting</source>
        <extracomment>%1 is the team connection&apos;s state; %n the number of team changes the server has not had yet</extracomment>
        <translation>
            <numerusform>%1 · %n Änderung wartet</numerusform>
            <numerusform>%1 · %n Änderungen warten</numerusform>
        </translation>
    </message>
    <message>
        <source>Changes to shared desks, trays, rules, accounts and signatures are kept on this computer until the team server has them.</source>
        <translation>Änderungen an gemeinsamen Schreibtischen, Fächern, Regeln, Konten und Signaturen bleiben auf diesem Computer, bis der Team-Server sie hat.</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamSyncError</name>
    <message>
        <source>Team server error (%1)</source>
        <translation>Fehler des Team-Servers (%1)</translation>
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
    <name>kaplo::UpdateChecker</name>
    <message>
        <source>The server redirected the request to an address that is not https.</source>
        <translation>Der Server hat die Anfrage an eine Adresse ohne https umgeleitet.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Die Anfrage hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Download fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Invalid update feed URL.</source>
        <translation>Ungültige Adresse für Aktualisierungen.</translation>
    </message>
    <message>
        <source>Could not check for updates: The update feed address must be an https address.</source>
        <translation>Nach Aktualisierungen konnte nicht gesucht werden: Die Adresse für Aktualisierungen muss eine https-Adresse sein.</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Nach Aktualisierungen konnte nicht gesucht werden: %1</translation>
    </message>
    <message>
        <source>Unable to reach update server (HTTP %1).</source>
        <translation>Der Aktualisierungsserver ist nicht erreichbar (HTTP %1).</translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is available.</source>
        <translation>Fennowick %1 (Build %2) ist verfügbar.</translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is up to date.</source>
        <translation>Fennowick %1 (Build %2) ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>The installer&apos;s address is not an https address.</source>
        <translation>Die Adresse des Installationsprogramms ist keine https-Adresse.</translation>
    </message>
    <message>
        <source>The release feed gives no SHA-256 checksum for the installer.</source>
        <translation>Der Versions-Feed nennt keine SHA-256-Prüfsumme für das Installationsprogramm.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The server answered with HTTP %1.</source>
        <translation>Der Server antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>The installer&apos;s SHA-256 checksum does not match the release feed.</source>
        <translation>Die SHA-256-Prüfsumme des Installationsprogramms stimmt nicht mit dem Versions-Feed überein.</translation>
    </message>
    <message>
        <source>Downloaded to %1 — install it from the opened folder to finish updating.</source>
        <translation>Nach %1 heruntergeladen – installieren Sie es aus dem geöffneten Ordner, um die Aktualisierung abzuschließen.</translation>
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
    <name>kaplo::WebEngineSandbox</name>
    <message>
        <source>Fennowick is running as root, where the web engine that shows HTML mail does not run with its sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.</source>
        <translation>Fennowick läuft als root, und dort läuft die Web-Engine für HTML-Mails nicht in ihrer Sandbox. HTML-Mails werden daher als reiner Text angezeigt. Starten Sie Fennowick als Ihr eigener Benutzer, um sie so zu sehen, wie sie gesendet wurden.</translation>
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
    <message>
        <source>This invite uses the team server %1.</source>
        <translation>Diese Einladung verwendet den Team-Server %1.</translation>
    </message>
    <message>
        <source>The invite link&apos;s server was ignored. Enter your team&apos;s server below.</source>
        <translation>Der Server des Einladungslinks wurde ignoriert. Geben Sie unten den Server Ihres Teams ein.</translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation>Einladungscode</translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowMetadataPopover</name>
    <message>
        <source>Correspondence Details</source>
        <translation>Korrespondenzdetails</translation>
    </message>
    <message>
        <source>Status Note</source>
        <translation>Statusnotiz</translation>
    </message>
    <message>
        <source>e.g. Awaiting corrected invoice</source>
        <translation>z. B. Warte auf korrigierte Rechnung</translation>
    </message>
    <message>
        <source>Amount (Optional)</source>
        <translation>Betrag (optional)</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>z. B. %1</translation>
    </message>
    <message>
        <source>Reference (Optional)</source>
        <translation>Referenz (optional)</translation>
    </message>
    <message>
        <source>e.g. INV-2041 or ORD-881</source>
        <translation>z. B. INV-2041 oder ORD-881</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowModels</name>
    <message>
        <source>Action required</source>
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
        <source>Needs action</source>
        <translation>Zu erledigen</translation>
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
        <source>Everyone</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Assigned to me</source>
        <translation>Mir zugewiesen</translation>
    </message>
    <message>
        <source>Shared with me</source>
        <translation>Mit mir geteilt</translation>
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
