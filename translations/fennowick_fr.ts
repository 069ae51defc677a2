<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>kaplo::AccountModels</name>
    <message>
        <source>None (Insecure)</source>
        <translation>Aucune (non sécurisé)</translation>
    </message>
    <message>
        <source>Password / App Password</source>
        <translation>Mot de passe / mot de passe d’application</translation>
    </message>
</context>
<context>
    <name>kaplo::AddressCompleter</name>
    <message>
        <source>Address Suggestions</source>
        <translation>Suggestions d’adresses</translation>
    </message>
</context>
<context>
    <name>kaplo::AttachmentChip</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Open in Default App</source>
        <translation>Ouvrir avec l’application par défaut</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Attachment Not Opened</source>
        <translation>Pièce jointe non ouverte</translation>
    </message>
    <message>
        <source>“%1” was not opened because it could run a program on this computer. Save it and open it yourself only if you trust the sender.</source>
        <translation>« %1 » n’a pas été ouvert, car il pourrait exécuter un programme sur cet ordinateur. Enregistrez-le et ouvrez-le vous-même uniquement si vous faites confiance à l’expéditeur.</translation>
    </message>
    <message>
        <source>Could not open “%1”: no copy of it could be written in %2.</source>
        <translation>Impossible d’ouvrir « %1 » : aucune copie n’a pu être écrite dans %2.</translation>
    </message>
    <message>
        <source>No program on this computer opens “%1”. Save it and open it with a program of your choice.</source>
        <translation>Aucun programme de cet ordinateur n’ouvre « %1 ». Enregistrez-le et ouvrez-le avec le programme de votre choix.</translation>
    </message>
    <message>
        <source>Attachment Not Saved</source>
        <translation>Pièce jointe non enregistrée</translation>
    </message>
    <message>
        <source>Attachment Not Copied</source>
        <translation>Pièce jointe non copiée</translation>
    </message>
    <message>
        <source>Could not drag “%1” out: no copy of it could be written in %2.</source>
        <translation>Impossible de faire glisser « %1 » : aucune copie n’a pu être écrite dans %2.</translation>
    </message>
</context>
<context>
    <name>kaplo::CabinetBar</name>
    <message>
        <source>Return to Reception</source>
        <translation>Renvoyer à la réception</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Remettre sur le bureau</translation>
    </message>
    <message>
        <source>Filed in Cabinet · Originally in %1</source>
        <translation>Classé · À l’origine dans %1</translation>
    </message>
    <message>
        <source>Filed in Cabinet</source>
        <translation>Classé</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeLinkPopover</name>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Insert Hyperlink</source>
        <translation>Insérer un lien</translation>
    </message>
    <message>
        <source>Link address</source>
        <translation>Adresse du lien</translation>
    </message>
    <message>
        <source>Link text (optional if selected)</source>
        <translation>Texte du lien (facultatif si du texte est sélectionné)</translation>
    </message>
    <message>
        <source>Link text</source>
        <translation>Texte du lien</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeModel</name>
    <message>
        <source>On %1, %2 wrote:</source>
        <extracomment>the line above a quoted reply in the mail being written; %1 the original&apos;s date, %2 its sender</extracomment>
        <translation>Le %1, %2 a écrit :</translation>
    </message>
    <message>
        <source>---------- Forwarded message ----------</source>
        <translation>---------- Message transféré ----------</translation>
    </message>
    <message>
        <source>From: %1</source>
        <extracomment>a line of the forwarded message&apos;s header block in the mail being written</extracomment>
        <translation>De : %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Date : %1</translation>
    </message>
    <message>
        <source>Subject: %1</source>
        <translation>Objet : %1</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposeView</name>
    <message>
        <source>New Message</source>
        <translation>Nouveau message</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Répondre à tous</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Transférer</translation>
    </message>
    <message>
        <source>Resume Draft</source>
        <translation>Reprendre le brouillon</translation>
    </message>
    <message>
        <source>Rich HTML</source>
        <translation>HTML enrichi</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Send (Ctrl+Return)</source>
        <translation>Envoyer (Ctrl+Entrée)</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>De :</translation>
    </message>
    <message>
        <source>name@example.com, …</source>
        <translation>nom@example.com, …</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Cc / Bcc</source>
        <translation>Cc / Cci</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Cci</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Cci :</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation>Liste à puces</translation>
    </message>
    <message>
        <source>Insert Link</source>
        <translation>Insérer un lien</translation>
    </message>
    <message>
        <source>Plain / Clean HTML</source>
        <translation>Texte / HTML épuré</translation>
    </message>
    <message>
        <source>Attach…</source>
        <translation>Joindre…</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Waiting On after send</source>
        <translation>En attente après l’envoi</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
    <message>
        <source>No Signature</source>
        <translation>Aucune signature</translation>
    </message>
    <message>
        <source>Signature: %1</source>
        <translation>Signature : %1</translation>
    </message>
    <message>
        <source>Shared · Auto</source>
        <translation>Partagée · Auto</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>%1 (Shared)</source>
        <comment>a signature an admin keeps</comment>
        <translation>%1 (partagée)</translation>
    </message>
    <message>
        <source>Draft restored</source>
        <translation>Brouillon restauré</translation>
    </message>
    <message>
        <source>Draft saved</source>
        <translation>Brouillon enregistré</translation>
    </message>
    <message>
        <source>SMTP: %1:%2</source>
        <translation>SMTP : %1:%2</translation>
    </message>
    <message>
        <source>Folders cannot be attached: %1. Attach the files in them, or a compressed copy of the folder.</source>
        <translation>Les dossiers ne peuvent pas être joints : %1. Joignez les fichiers qu’ils contiennent ou une copie compressée du dossier.</translation>
    </message>
    <message>
        <source>Not attached (unreadable or larger than 100 MB): %1</source>
        <translation>Non joint (illisible ou de plus de 100 Mo) : %1</translation>
    </message>
</context>
<context>
    <name>kaplo::ComposerSpelling</name>
    <message>
        <source>Spelling Language</source>
        <translation>Langue de l’orthographe</translation>
    </message>
    <message>
        <source>No Guesses Found</source>
        <translation>Aucune suggestion</translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation>Ajouter au dictionnaire</translation>
    </message>
</context>
<context>
    <name>kaplo::ConnectionTestError</name>
    <message>
        <source>Could not connect to the %1 server at %2: %3</source>
        <translation>Impossible de se connecter au serveur %1 à l’adresse %2 : %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 did not answer in time.</source>
        <translation>Le serveur %1 à l’adresse %2 n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>No secure connection to the %1 server at %2: %3</source>
        <translation>Aucune connexion sécurisée au serveur %1 à l’adresse %2 : %3</translation>
    </message>
    <message>
        <source>The server at %2 does not answer as an %1 server. It said: %3</source>
        <translation>Le serveur à l’adresse %2 ne répond pas comme un serveur %1. Il a répondu : %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the user name or password. It said: %3</source>
        <translation>Le serveur %1 à l’adresse %2 a refusé le nom d’utilisateur ou le mot de passe. Il a répondu : %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the test. It said: %3</source>
        <translation>Le serveur %1 à l’adresse %2 a refusé le test. Il a répondu : %3</translation>
    </message>
</context>
<context>
    <name>kaplo::DeferReminderPopover</name>
    <message>
        <source>Defer Reminder</source>
        <translation>Rappel de report</translation>
    </message>
    <message>
        <source>Stays in its tray and returns to Action required when due.</source>
        <translation>Reste dans son bac et revient à « Action requise » à l’échéance.</translation>
    </message>
    <message>
        <source>Later Today (%1)</source>
        <translation>Plus tard aujourd’hui (%1)</translation>
    </message>
    <message>
        <source>Tomorrow Morning (%1)</source>
        <translation>Demain matin (%1)</translation>
    </message>
    <message>
        <source>Next Week (Monday %1)</source>
        <translation>Semaine prochaine (lundi %1)</translation>
    </message>
    <message>
        <source>Custom</source>
        <extracomment>the name of the custom reminder date field</extracomment>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Set Custom Reminder</source>
        <translation>Définir un rappel personnalisé</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
        <translation>d MMM yyyy</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskNoteStrip</name>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Clear Note</source>
        <translation>Effacer la note</translation>
    </message>
    <message>
        <source>Add an internal desk note (never sent to recipients)…</source>
        <translation>Ajouter une note de bureau interne (jamais envoyée aux destinataires)…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskPropertiesBar</name>
    <message>
        <source>Action required</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation>Modifier la note</translation>
    </message>
    <message>
        <source>Desk Note</source>
        <translation>Note de bureau</translation>
    </message>
    <message>
        <source>Ref &amp; %1</source>
        <translation>Réf. &amp; %1</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Archive completed correspondence into Filing Cabinet</source>
        <translation>Classer la correspondance terminée dans le classeur</translation>
    </message>
    <message>
        <source>Deferred · %1</source>
        <translation>Reporté · %1</translation>
    </message>
    <message>
        <source>Defer</source>
        <extracomment>a button: put the message off until a reminder</extracomment>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Bac</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Renvoyer à la réception</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Espace de travail</translation>
    </message>
    <message>
        <source>No Workspace</source>
        <translation>Aucun espace de travail</translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <extracomment>who sees the message: the desk&apos;s members, or its owner only</extracomment>
        <translation>Partagé sur le bureau</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>Assigned: %1</source>
        <translation>Attribué : %1</translation>
    </message>
    <message>
        <source>Private (My Eyes Only)</source>
        <translation>Privé (pour moi seul)</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Partager sur %1</translation>
    </message>
    <message>
        <source>Assign to:</source>
        <translation>Attribuer à :</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non attribué</translation>
    </message>
</context>
<context>
    <name>kaplo::DesktopNotificationCenter</name>
    <message>
        <source>Open</source>
        <extracomment>the action of a desktop notification: show the message</extracomment>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>kaplo::HttpTransportError</name>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Le serveur n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>Could not connect to the server: %1</source>
        <translation>Impossible de se connecter au serveur : %1</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made: %1</source>
        <translation>Impossible d’établir une connexion sécurisée avec le serveur : %1</translation>
    </message>
    <message>
        <source>The server redirected the request to another address, which is not followed so that no password or token goes there: %1</source>
        <translation>Le serveur a redirigé la requête vers une autre adresse, qui n’est pas suivie afin qu’aucun mot de passe ni jeton n’y parvienne : %1</translation>
    </message>
    <message>
        <source>The connection to the server failed: %1</source>
        <translation>La connexion au serveur a échoué : %1</translation>
    </message>
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation>La réponse dépasse %1 octets.</translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation>La réponse n’est pas arrivée dans le délai imparti.</translation>
    </message>
</context>
<context>
    <name>kaplo::IMAPError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation>Échec de la connexion : %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>Échec de la négociation TLS : %1</translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation>Le serveur de messagerie n’a pas répondu à temps (%1).</translation>
    </message>
    <message>
        <source>Sign-in failed: %1</source>
        <translation>Échec de la connexion au compte : %1</translation>
    </message>
    <message>
        <source>IMAP command failed: %1</source>
        <translation>Échec de la commande IMAP : %1</translation>
    </message>
    <message>
        <source>Unexpected server response: %1</source>
        <translation>Réponse inattendue du serveur : %1</translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation>Pas de connexion au serveur de messagerie.</translation>
    </message>
    <message>
        <source>The IMAP server hostname or port is invalid.</source>
        <translation>Le nom d’hôte ou le port du serveur IMAP n’est pas valide.</translation>
    </message>
    <message>
        <source>The server requires an encrypted connection. Choose TLS or STARTTLS in the account&apos;s security setting.</source>
        <translation>Le serveur exige une connexion chiffrée. Choisissez TLS ou STARTTLS dans le réglage de sécurité du compte.</translation>
    </message>
    <message>
        <source>Text with a line break or NUL character cannot be sent to the server.</source>
        <translation>Un texte contenant un saut de ligne ou un caractère NUL ne peut pas être envoyé au serveur.</translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation>Le serveur a envoyé des données avant la négociation TLS.</translation>
    </message>
    <message>
        <source>The server does not accept a password sign-in (LOGINDISABLED).</source>
        <translation>Le serveur n’accepte pas de connexion par mot de passe (LOGINDISABLED).</translation>
    </message>
</context>
<context>
    <name>kaplo::JsonDecodingError</name>
    <message>
        <source>The data is not valid JSON (%1).</source>
        <translation>Les données ne sont pas du JSON valide (%1).</translation>
    </message>
    <message>
        <source>The data could not be read: %1 is missing.</source>
        <translation>Les données n’ont pas pu être lues : %1 manque.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 should be %2.</source>
        <translation>Les données n’ont pas pu être lues : %1 devrait être %2.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 has an invalid value (%2).</source>
        <translation>Les données n’ont pas pu être lues : %1 a une valeur non valide (%2).</translation>
    </message>
</context>
<context>
    <name>kaplo::KeychainError</name>
    <message>
        <source>Keyring error (%1)</source>
        <translation>Erreur du trousseau (%1)</translation>
    </message>
    <message>
        <source>Keyring error: %1 (%2)</source>
        <translation>Erreur du trousseau : %1 (%2)</translation>
    </message>
    <message>
        <source>Failed to encode credential data.</source>
        <translation>Impossible d’encoder les identifiants.</translation>
    </message>
    <message>
        <source>The keyring is not available: no Secret Service is running in this session. Start your desktop&apos;s keyring (such as GNOME Keyring or KWallet) and try again.</source>
        <translation>Le trousseau n’est pas disponible : aucun Secret Service ne tourne dans cette session. Démarrez le trousseau de votre bureau (comme GNOME Keyring ou KWallet) et réessayez.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Le trousseau est verrouillé. Déverrouillez-le dans le gestionnaire de trousseau de votre bureau (comme Mots de passe et clés), puis réessayez.</translation>
    </message>
    <message>
        <source>The keyring has no default collection that can keep passwords: it is missing or could not be opened. Set up a default keyring in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Le trousseau n’a pas de collection par défaut pour conserver les mots de passe : elle manque ou n’a pas pu être ouverte. Configurez un trousseau par défaut dans le gestionnaire de trousseau de votre bureau (comme Mots de passe et clés), puis réessayez.</translation>
    </message>
    <message>
        <source>The connection to the Secret Service was lost, and a new one failed too. Try again; if it keeps failing, restart your desktop&apos;s keyring.</source>
        <translation>La connexion au Secret Service a été perdue et une nouvelle connexion a également échoué. Réessayez ; si l’échec persiste, redémarrez le trousseau de votre bureau.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabaseError</name>
    <message>
        <source>Failed to open mail cache: %1</source>
        <translation>Impossible d’ouvrir le cache de courrier : %1</translation>
    </message>
    <message>
        <source>Database prepare error: %1</source>
        <translation>Erreur de préparation de la base de données : %1</translation>
    </message>
    <message>
        <source>Database write error: %1</source>
        <translation>Erreur d’écriture de la base de données : %1</translation>
    </message>
    <message>
        <source>Database read error: %1</source>
        <translation>Erreur de lecture de la base de données : %1</translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full. Make room on it, then try again.</source>
        <translation>Le disque qui contient le cache de courrier est plein. Libérez de la place, puis réessayez.</translation>
    </message>
    <message>
        <source>The disk holding the mail cache is full (%1 free). Make room on it, then try again.</source>
        <translation>Le disque qui contient le cache de courrier est plein (%1 libres). Libérez de la place, puis réessayez.</translation>
    </message>
    <message>
        <source>The mail cache is damaged (%1). Quit Fennowick and start it again: it keeps the damaged file aside, starts a new cache with your accounts, desks, drafts and Outbox, and syncs your mail again from the servers.</source>
        <translation>Le cache de courrier est endommagé (%1). Quittez Fennowick et relancez-le : il met le fichier endommagé de côté, crée un nouveau cache avec vos comptes, bureaux, brouillons et boîte d’envoi, puis resynchronise votre courrier depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one. Accounts, desks, drafts and the Outbox kept in it are gone: add your accounts again in Settings, and your mail syncs again from the servers.</source>
        <translation>Le cache de courrier manquait ou était vide : Fennowick en a créé un nouveau. Les comptes, bureaux, brouillons et la boîte d’envoi qu’il contenait sont perdus : ajoutez à nouveau vos comptes dans les Réglages, et votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one from the copy of your accounts, desks, drafts and Outbox kept beside it; your mail syncs again from the servers.</source>
        <translation>Le cache de courrier manquait ou était vide : Fennowick en a créé un nouveau à partir de la copie de vos comptes, bureaux, brouillons et boîte d’envoi conservée à côté ; votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was damaged. Fennowick kept it as “%1” and started a new one; your mail syncs again from the servers.</source>
        <translation>Le cache de courrier était endommagé. Fennowick l’a conservé sous le nom « %1 » et en a créé un nouveau ; votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source> Everything kept only on this computer was carried over.</source>
        <translation> Tout ce qui n’était conservé que sur cet ordinateur a été repris.</translation>
    </message>
    <message>
        <source> These were pieced together from what was left of it and may miss entries: %1.</source>
        <translation> Ces éléments ont été reconstitués à partir de ce qu’il en restait et peuvent être incomplets : %1.</translation>
    </message>
    <message>
        <source> These could not be read back from it: %1.</source>
        <translation> Ces éléments n’ont pas pu y être relus : %1.</translation>
    </message>
    <message>
        <source> One message lay on a desk, tray or workspace, or with a member, that could not be read back: it returns to Reception.</source>
        <translation> Un message se trouvait sur un bureau, dans un bac, un espace de travail ou chez un membre qui n’a pas pu être relu : il revient à la réception.</translation>
    </message>
    <message>
        <source> %1 messages lay on desks, trays or workspaces, or with members, that could not be read back: they return to Reception.</source>
        <translation> %1 messages se trouvaient sur des bureaux, dans des bacs, des espaces de travail ou chez des membres qui n’ont pas pu être relus : ils reviennent à la réception.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailPrinting</name>
    <message>
        <source>PDF Not Saved</source>
        <translation>PDF non enregistré</translation>
    </message>
</context>
<context>
    <name>kaplo::MailStore</name>
    <message>
        <source>Cannot add another %1: its sort order would pass 2,147,483,647. Give an existing %1 a lower sort order first.</source>
        <translation>Impossible d’ajouter un autre élément (%1) : son ordre de tri dépasserait 2 147 483 647. Donnez d’abord un ordre de tri plus bas à un élément existant (%1).</translation>
    </message>
    <message>
        <source>All Done!</source>
        <translation>Tout est fait !</translation>
    </message>
    <message>
        <source>Every tray on %1 is clear.</source>
        <translation>Tous les bacs de %1 sont vides.</translation>
    </message>
    <message>
        <source>Reception Cleared</source>
        <translation>Réception vidée</translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed.</source>
        <translation>Toute la correspondance entrante a été acheminée.</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Bac</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Classeur</translation>
    </message>
    <message>
        <source>The account this message came from is no longer set up in Fennowick.</source>
        <translation>Le compte d’où provient ce message n’est plus configuré dans Fennowick.</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>Mis à la corbeille</translation>
    </message>
    <message>
        <source>The message is no longer in the Trash.</source>
        <translation>Le message n’est plus dans la corbeille.</translation>
    </message>
    <message>
        <source>Mail link ignored: %1</source>
        <translation>Lien de courriel ignoré : %1</translation>
    </message>
    <message>
        <source>The message could not be forwarded: %1</source>
        <translation>Le message n’a pas pu être transféré : %1</translation>
    </message>
    <message>
        <source>Invite link ignored: %1</source>
        <translation>Lien d’invitation ignoré : %1</translation>
    </message>
    <message>
        <source>Rule saved for %1</source>
        <translation>Règle enregistrée pour %1</translation>
    </message>
    <message>
        <source> (%1 routed now)</source>
        <translation> (%1 acheminés maintenant)</translation>
    </message>
    <message>
        <source>Results in the cache</source>
        <translation>Résultats dans le cache</translation>
    </message>
    <message>
        <source>Searching the server…</source>
        <translation>Recherche sur le serveur…</translation>
    </message>
    <message>
        <source>Results from the server</source>
        <translation>Résultats du serveur</translation>
    </message>
    <message>
        <source>its copy in the Sent folder could not be filed (%1)</source>
        <translation>sa copie n’a pas pu être placée dans le dossier Envoyés (%1)</translation>
    </message>
    <message>
        <source>its copy on this computer could not be kept (%1)</source>
        <translation>sa copie sur cet ordinateur n’a pas pu être conservée (%1)</translation>
    </message>
    <message>
        <source>Message sent, but %1.</source>
        <translation>Message envoyé, mais %1.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Message sent</source>
        <translation>Message envoyé</translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation>Message envoyé</translation>
    </message>
    <message>
        <source>Delivered via %1</source>
        <translation>Remis via %1</translation>
    </message>
    <message>
        <source>Saved to Outbox — will retry when connected</source>
        <translation>Enregistré dans la boîte d’envoi — nouvel essai une fois connecté</translation>
    </message>
    <message>
        <source>Offline — queued in Outbox</source>
        <translation>Hors ligne — en file dans la boîte d’envoi</translation>
    </message>
    <message>
        <source>Outbox Delivered</source>
        <translation>Boîte d’envoi remise</translation>
    </message>
    <message>
        <source>The Outbox message “%1” was not sent: %2</source>
        <translation>Le message « %1 » de la boîte d’envoi n’a pas été envoyé : %2</translation>
    </message>
    <message>
        <source>Only a Team Admin can modify shared signatures.</source>
        <translation>Seul un administrateur de l’équipe peut modifier les signatures partagées.</translation>
    </message>
    <message>
        <source>Signature saved</source>
        <translation>Signature enregistrée</translation>
    </message>
    <message>
        <source>Only a Team Admin can delete shared signatures.</source>
        <translation>Seul un administrateur de l’équipe peut supprimer les signatures partagées.</translation>
    </message>
    <message>
        <source>Signature deleted</source>
        <translation>Signature supprimée</translation>
    </message>
    <message>
        <source>Checking mail…</source>
        <translation>Relève du courrier…</translation>
    </message>
    <message>
        <source>Team Sync: %1</source>
        <translation>Synchronisation de l’équipe : %1</translation>
    </message>
    <message>
        <source>Sign in to your Team Server first.</source>
        <translation>Connectez-vous d’abord à votre serveur d’équipe.</translation>
    </message>
    <message>
        <source>Moved to %1</source>
        <translation>Déplacé vers %1</translation>
    </message>
    <message>
        <source>Restored to Desk</source>
        <translation>Remis sur le bureau</translation>
    </message>
    <message>
        <source>Filed to Cabinet</source>
        <translation>Classé</translation>
    </message>
    <message>
        <source>Returned to Reception</source>
        <translation>Renvoyé à la réception</translation>
    </message>
    <message>
        <source>Moved %1 to %2</source>
        <translation>%1 déplacés vers %2</translation>
    </message>
    <message>
        <source>item</source>
        <translation>élément</translation>
    </message>
    <message>
        <source>items</source>
        <translation>éléments</translation>
    </message>
    <message>
        <source>Marked %1 as %2</source>
        <translation>%1 marqués comme « %2 »</translation>
    </message>
    <message>
        <source>Assigned %1 to %2</source>
        <translation>%1 attribués à %2</translation>
    </message>
    <message>
        <source>Cleared assignee on %1</source>
        <translation>Attribution retirée pour %1</translation>
    </message>
    <message>
        <source>Filed %1 to Cabinet</source>
        <translation>%1 classés</translation>
    </message>
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation>Impossible d’enregistrer « %1 » dans %2 : %3.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailtoLinkError</name>
    <message>
        <source>The link is not a mail link.</source>
        <translation>Ce lien n’est pas un lien de courriel.</translation>
    </message>
    <message>
        <source>The mail link is too long.</source>
        <translation>Le lien de courriel est trop long.</translation>
    </message>
    <message>
        <source>The mail link puts a line break in its &quot;%1&quot; field.</source>
        <translation>Le lien de courriel contient un saut de ligne dans son champ « %1 ».</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageDetailView</name>
    <message>
        <source>No Correspondence Selected</source>
        <translation>Aucune correspondance sélectionnée</translation>
    </message>
    <message>
        <source>Select an item from the list to read and manage its status.</source>
        <translation>Sélectionnez un élément de la liste pour le lire et gérer son statut.</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileError</name>
    <message>
        <source>The message file %1 could not be read: %2.</source>
        <translation>Le fichier de message %1 n’a pas pu être lu : %2.</translation>
    </message>
    <message>
        <source>The message file %1 is %2, larger than the %3 Fennowick opens.</source>
        <translation>Le fichier de message %1 fait %2, plus que les %3 que Fennowick ouvre.</translation>
    </message>
    <message>
        <source>The file %1 is not a mail message: it does not start with the headers of one (From, To, Subject, Date).</source>
        <translation>Le fichier %1 n’est pas un message électronique : il ne commence pas par les en-têtes d’un message (From, To, Subject, Date).</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileSaving</name>
    <message>
        <source>message</source>
        <translation>message</translation>
    </message>
    <message>
        <source>Mail messages (*.eml)</source>
        <translation>Messages électroniques (*.eml)</translation>
    </message>
    <message>
        <source>The message could not be fetched from its server: </source>
        <translation>Le message n’a pas pu être récupéré sur son serveur : </translation>
    </message>
    <message>
        <source>Message Not Saved</source>
        <translation>Message non enregistré</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileWindow</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation>Les images distantes sont bloquées pour protéger votre vie privée.</translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation>Charger les images</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>De :</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>Message Not Opened</source>
        <translation>Message non ouvert</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageModels</name>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Non lus</translation>
    </message>
    <message>
        <source>Starred</source>
        <translation>Suivis</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageReaderPane</name>
    <message>
        <source>Remote images are blocked to protect your privacy.</source>
        <translation>Les images distantes sont bloquées pour protéger votre vie privée.</translation>
    </message>
    <message>
        <source>Load Images</source>
        <translation>Charger les images</translation>
    </message>
    <message>
        <source>Loading message…</source>
        <translation>Chargement du message…</translation>
    </message>
    <message>
        <source>Empty Message</source>
        <translation>Message vide</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Répondre à tous</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Transférer</translation>
    </message>
    <message>
        <source>Star Message</source>
        <translation>Suivre le message</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Print Message…</source>
        <translation>Imprimer le message…</translation>
    </message>
    <message>
        <source>Save as PDF…</source>
        <translation>Enregistrer en PDF…</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Add / Edit Desk Note</source>
        <translation>Ajouter / modifier la note de bureau</translation>
    </message>
    <message>
        <source>View Message Headers</source>
        <translation>Afficher les en-têtes du message</translation>
    </message>
    <message>
        <source>Load Remote Images</source>
        <translation>Charger les images distantes</translation>
    </message>
    <message>
        <source>Less</source>
        <extracomment>a button that shows or hides the full list of recipients</extracomment>
        <translation>Moins</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Marquer comme non lu</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Marquer comme lu</translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation>Ne plus suivre</translation>
    </message>
    <message>
        <source>Thread (%1)</source>
        <translation>Conversation (%1)</translation>
    </message>
    <message>
        <source>This message has no readable content.</source>
        <translation>Ce message n’a aucun contenu lisible.</translation>
    </message>
</context>
<context>
    <name>kaplo::NotificationAndSoundManager</name>
    <message>
        <source>Off</source>
        <extracomment>the launcher badge shows no count</extracomment>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Reception Count</source>
        <translation>Nombre en réception</translation>
    </message>
    <message>
        <source>Action Required Count</source>
        <translation>Nombre « Action requise »</translation>
    </message>
    <message>
        <source>Reception + Action Required</source>
        <translation>Réception + Action requise</translation>
    </message>
    <message>
        <source>%1 (+%2 more)</source>
        <translation>%1 (+%2 autres)</translation>
    </message>
    <message>
        <source>(No Subject)</source>
        <translation>(Sans objet)</translation>
    </message>
</context>
<context>
    <name>kaplo::OAuth2Error</name>
    <message>
        <source>Enter your %1 OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.</source>
        <translation>Saisissez votre identifiant client OAuth2 %1 dans Réglages → Comptes / OAuth2 avant de vous connecter.</translation>
    </message>
    <message>
        <source>OAuth2 session expired for %1. Please sign in again.</source>
        <translation>La session OAuth2 de %1 a expiré. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>Failed to open local OAuth2 callback listener: %1</source>
        <translation>Impossible d’ouvrir l’écoute locale du rappel OAuth2 : %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled or denied: %1</source>
        <translation>La connexion a été annulée ou refusée : %1</translation>
    </message>
    <message>
        <source>Token exchange failed: %1</source>
        <translation>Échec de l’échange de jetons : %1</translation>
    </message>
    <message>
        <source>Sign-in timed out: the browser did not come back with an answer. Try again.</source>
        <translation>Délai de connexion dépassé : le navigateur n’a pas renvoyé de réponse. Réessayez.</translation>
    </message>
    <message>
        <source>Sign-in was cancelled.</source>
        <translation>La connexion a été annulée.</translation>
    </message>
    <message>
        <source>State mismatch or missing code.</source>
        <translation>État non concordant ou code manquant.</translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation>Adresse d’autorisation non valide.</translation>
    </message>
</context>
<context>
    <name>kaplo::RawHeadersSheet</name>
    <message>
        <source>Message Headers</source>
        <translation>En-têtes du message</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>No headers cached.</source>
        <translation>Aucun en-tête en cache.</translation>
    </message>
</context>
<context>
    <name>kaplo::ReceptionRoutingBar</name>
    <message>
        <source>Route to Desk:</source>
        <translation>Acheminer vers le bureau :</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>Classer</translation>
    </message>
</context>
<context>
    <name>kaplo::RichComposeTextView</name>
    <message>
        <source>Message body</source>
        <translation>Corps du message</translation>
    </message>
</context>
<context>
    <name>kaplo::RulePickerButton</name>
    <message>
        <source>Always Route…</source>
        <translation>Toujours acheminer…</translation>
    </message>
    <message>
        <source>Always route from %1</source>
        <translation>Toujours acheminer depuis %1</translation>
    </message>
    <message>
        <source>→ Filing Cabinet</source>
        <translation>→ Classeur</translation>
    </message>
    <message>
        <source>Always route entire domain %1</source>
        <translation>Toujours acheminer tout le domaine %1</translation>
    </message>
</context>
<context>
    <name>kaplo::SMTPError</name>
    <message>
        <source>SMTP sign-in failed: %1</source>
        <translation>Échec de la connexion SMTP : %1</translation>
    </message>
    <message>
        <source>SMTP server rejected command (%1): %2</source>
        <translation>Le serveur SMTP a refusé une commande (%1) : %2</translation>
    </message>
    <message>
        <source>Unexpected SMTP response: %1</source>
        <translation>Réponse SMTP inattendue : %1</translation>
    </message>
    <message>
        <source>Not connected to the outgoing SMTP server.</source>
        <translation>Pas de connexion au serveur SMTP sortant.</translation>
    </message>
    <message>
        <source>The message cannot be sent: %1</source>
        <translation>Le message ne peut pas être envoyé : %1</translation>
    </message>
    <message>
        <source>The message may have been sent, but the SMTP server did not confirm it: %1</source>
        <translation>Le message a peut-être été envoyé, mais le serveur SMTP ne l’a pas confirmé : %1</translation>
    </message>
    <message>
        <source>At least one recipient is required.</source>
        <translation>Au moins un destinataire est requis.</translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation>Des données sont arrivées avant la négociation TLS.</translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureModels</name>
    <message>
        <source>Two-column slate layout with micro dots</source>
        <translation>Mise en page ardoise à deux colonnes avec micro-points</translation>
    </message>
    <message>
        <source>Brand rail, monogram &amp; badge labels</source>
        <translation>Bandeau de marque, monogramme et étiquettes</translation>
    </message>
    <message>
        <source>Dark-top header banner &amp; 2-col card</source>
        <translation>Bandeau d’en-tête sombre et carte à deux colonnes</translation>
    </message>
    <message>
        <source>Split header &amp; clickable link pills</source>
        <translation>En-tête scindé et pastilles de liens cliquables</translation>
    </message>
    <message>
        <source>Luxury serif heading &amp; double rule</source>
        <translation>Titre à empattements élégant et double filet</translation>
    </message>
    <message>
        <source>Tailored compact ribbon for fast replies</source>
        <translation>Ruban compact sur mesure pour les réponses rapides</translation>
    </message>
</context>
<context>
    <name>kaplo::SocketTransportError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation>Échec de la connexion : %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>Échec de la négociation TLS : %1</translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation>Le serveur de messagerie n’a pas répondu à temps (%1).</translation>
    </message>
    <message>
        <source>Not connected to the mail server.</source>
        <translation>Pas de connexion au serveur de messagerie.</translation>
    </message>
    <message>
        <source>The mail server hostname or port is invalid.</source>
        <translation>Le nom d’hôte ou le port du serveur de messagerie n’est pas valide.</translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation>négociation TLS</translation>
    </message>
    <message>
        <source>The server sent data before the TLS handshake.</source>
        <translation>Le serveur a envoyé des données avant la négociation TLS.</translation>
    </message>
</context>
<context>
    <name>kaplo::SyncError</name>
    <message>
        <source>No saved password found in the keyring for %1.</source>
        <translation>Aucun mot de passe enregistré dans le trousseau pour %1.</translation>
    </message>
    <message>
        <source>Mailbox folder &quot;%1&quot; was not found.</source>
        <translation>Le dossier « %1 » est introuvable.</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamAPIRecords</name>
    <message>
        <source>Admin</source>
        <translation>Administrateur</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Membre</translation>
    </message>
    <message>
        <source>Invalid Team Server URL.</source>
        <translation>Adresse du serveur d’équipe non valide.</translation>
    </message>
    <message>
        <source>The Team Server address must start with https://.</source>
        <translation>L’adresse du serveur d’équipe doit commencer par https://.</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamSyncError</name>
    <message>
        <source>Team server error (%1)</source>
        <translation>Erreur du serveur d’équipe (%1)</translation>
    </message>
</context>
<context>
    <name>kaplo::UpdateChecker</name>
    <message>
        <source>The server redirected the request to an address that is not https.</source>
        <translation>Le serveur a redirigé la requête vers une adresse qui n’est pas en https.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>La requête a expiré.</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Échec du téléchargement : %1</translation>
    </message>
    <message>
        <source>Invalid update feed URL.</source>
        <translation>Adresse du flux de mises à jour non valide.</translation>
    </message>
    <message>
        <source>Could not check for updates: The update feed address must be an https address.</source>
        <translation>Impossible de rechercher des mises à jour : l’adresse du flux de mises à jour doit être une adresse https.</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Impossible de rechercher des mises à jour : %1</translation>
    </message>
    <message>
        <source>Unable to reach update server (HTTP %1).</source>
        <translation>Impossible de joindre le serveur de mises à jour (HTTP %1).</translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is available.</source>
        <translation>Fennowick %1 (build %2) est disponible.</translation>
    </message>
    <message>
        <source>Fennowick %1 (Build %2) is up to date.</source>
        <translation>Fennowick %1 (build %2) est à jour.</translation>
    </message>
    <message>
        <source>The installer&apos;s address is not an https address.</source>
        <translation>L’adresse du programme d’installation n’est pas une adresse https.</translation>
    </message>
    <message>
        <source>The release feed gives no SHA-256 checksum for the installer.</source>
        <translation>Le flux des versions ne donne aucune somme de contrôle SHA-256 pour le programme d’installation.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Le dossier %1 n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The server answered with HTTP %1.</source>
        <translation>Le serveur a répondu avec HTTP %1.</translation>
    </message>
    <message>
        <source>The installer&apos;s SHA-256 checksum does not match the release feed.</source>
        <translation>La somme de contrôle SHA-256 du programme d’installation ne correspond pas au flux des versions.</translation>
    </message>
    <message>
        <source>Downloaded to %1 — install it from the opened folder to finish updating.</source>
        <translation>Téléchargé dans %1 — installez-le depuis le dossier ouvert pour terminer la mise à jour.</translation>
    </message>
</context>
<context>
    <name>kaplo::WebEngineSandbox</name>
    <message>
        <source>Fennowick is running as root, where the web engine that shows HTML mail does not run with its sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.</source>
        <translation>Fennowick s’exécute en tant que root : le moteur web qui affiche les courriels HTML ne peut alors pas fonctionner dans son bac à sable. Les courriels HTML sont affichés en texte brut. Lancez Fennowick avec votre propre compte utilisateur pour les voir tels qu’ils ont été envoyés.</translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowMetadataPopover</name>
    <message>
        <source>Correspondence Details</source>
        <translation>Détails de la correspondance</translation>
    </message>
    <message>
        <source>Status Note</source>
        <translation>Note de statut</translation>
    </message>
    <message>
        <source>e.g. Awaiting corrected invoice</source>
        <translation>p. ex. En attente de la facture corrigée</translation>
    </message>
    <message>
        <source>Amount (Optional)</source>
        <translation>Montant (facultatif)</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>p. ex. %1</translation>
    </message>
    <message>
        <source>Reference (Optional)</source>
        <translation>Référence (facultatif)</translation>
    </message>
    <message>
        <source>e.g. INV-2041 or ORD-881</source>
        <translation>p. ex. INV-2041 ou ORD-881</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>kaplo::WorkflowModels</name>
    <message>
        <source>Action required</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation>Reporté</translation>
    </message>
    <message>
        <source>Needs action</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>Shared on Desk</source>
        <translation>Partagé sur le bureau</translation>
    </message>
    <message>
        <source>Everyone</source>
        <translation>Tout le monde</translation>
    </message>
    <message>
        <source>Assigned to me</source>
        <translation>Attribués à moi</translation>
    </message>
    <message>
        <source>Shared with me</source>
        <translation>Partagés avec moi</translation>
    </message>
</context>
</TS>
