<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>Custom</source>
        <extracomment>the name of the custom reminder date field</extracomment>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Set Custom Reminder</source>
        <translation>Eigene Erinnerung setzen</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
        <translation>d. MMM yyyy</translation>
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
    <name>kaplo::DesktopNotificationCenter</name>
    <message>
        <source>Open</source>
        <extracomment>the action of a desktop notification: show the message</extracomment>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>kaplo::HttpTransportError</name>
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
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation>Die Antwort ist länger als %1 Byte.</translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation>Die Antwort ist nicht in der dafür vorgesehenen Zeit eingetroffen.</translation>
    </message>
</context>
<context>
    <name>kaplo::IMAPError</name>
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
        <source>Only a Team Admin can modify shared signatures.</source>
        <translation>Nur ein Team-Administrator kann geteilte Signaturen ändern.</translation>
    </message>
    <message>
        <source>Signature saved</source>
        <translation>Signatur gespeichert</translation>
    </message>
    <message>
        <source>Only a Team Admin can delete shared signatures.</source>
        <translation>Nur ein Team-Administrator kann geteilte Signaturen löschen.</translation>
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
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation>„%1“ konnte nicht in %2 gespeichert werden: %3.</translation>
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
    <name>kaplo::MessageDetailView</name>
    <message>
        <source>No Correspondence Selected</source>
        <translation>Keine Korrespondenz ausgewählt</translation>
    </message>
    <message>
        <source>Select an item from the list to read and manage its status.</source>
        <translation>Wählen Sie einen Eintrag in der Liste aus, um ihn zu lesen und seinen Status zu verwalten.</translation>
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
        <source>Message Not Opened</source>
        <translation>Nachricht nicht geöffnet</translation>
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
    <message>
        <source>State mismatch or missing code.</source>
        <translation>Der Status stimmt nicht überein oder der Code fehlt.</translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation>Ungültige Autorisierungsadresse.</translation>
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
    <message>
        <source>At least one recipient is required.</source>
        <translation>Mindestens ein Empfänger ist erforderlich.</translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation>Vor dem TLS-Handshake sind Daten eingetroffen.</translation>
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
        <source>TLS handshake</source>
        <translation>TLS-Handshake</translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation>Der Server hat vor dem TLS-Handshake Daten gesendet.</translation>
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
    <name>kaplo::TeamSyncError</name>
    <message>
        <source>Team server error (%1)</source>
        <translation>Fehler des Team-Servers (%1)</translation>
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
    <name>kaplo::WebEngineSandbox</name>
    <message>
        <source>Fennowick is running as root, where the web engine that shows HTML mail does not run with its sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.</source>
        <translation>Fennowick läuft als root, und dort läuft die Web-Engine für HTML-Mails nicht in ihrer Sandbox. HTML-Mails werden daher als reiner Text angezeigt. Starten Sie Fennowick als Ihr eigener Benutzer, um sie so zu sehen, wie sie gesendet wurden.</translation>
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
</TS>
