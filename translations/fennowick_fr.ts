<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>IconAndColorPicker</name>
    <message>
        <source>Desktop Computer</source>
        <translation>Ordinateur de bureau</translation>
    </message>
    <message>
        <source>Buildings</source>
        <translation>Immeubles</translation>
    </message>
    <message>
        <source>Briefcase</source>
        <translation>Mallette</translation>
    </message>
    <message>
        <source>Storefront</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>House</source>
        <translation>Maison</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Personne</translation>
    </message>
    <message>
        <source>Two People</source>
        <translation>Deux personnes</translation>
    </message>
    <message>
        <source>Globe</source>
        <translation>Globe</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Étincelles</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Bac</translation>
    </message>
    <message>
        <source>Two Trays</source>
        <translation>Deux bacs</translation>
    </message>
    <message>
        <source>Full Tray</source>
        <translation>Bac plein</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Filled Folder</source>
        <translation>Dossier plein</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Credit Card</source>
        <translation>Carte bancaire</translation>
    </message>
    <message>
        <source>Ticket</source>
        <translation>Billet</translation>
    </message>
    <message>
        <source>Airplane</source>
        <translation>Avion</translation>
    </message>
    <message>
        <source>Parcel</source>
        <translation>Colis</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Étoile</translation>
    </message>
    <message>
        <source>Hammer</source>
        <translation>Marteau</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Étiquette</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Bleu canard</translation>
    </message>
    <message>
        <source>Amber</source>
        <translation>Ambre</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Slate</source>
        <translation>Ardoise</translation>
    </message>
</context>
<context>
    <name>TeamSignIn</name>
    <message>
        <source>Team Server URL (e.g. %1)</source>
        <translation>URL du serveur d&apos;équipe (p. ex. %1)</translation>
    </message>
    <message>
        <source>Invite Code (e.g. %1)</source>
        <translation>Code d&apos;invitation (p. ex. %1)</translation>
    </message>
</context>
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
    <name>kaplo::AccountSettingsRow</name>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation>Distribuer sur le bureau</translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation>Visibilité du courrier entrant</translation>
    </message>
    <message>
        <source>Shared</source>
        <extracomment>badge: the account&apos;s incoming mail is shared on its desk</extracomment>
        <translation>Partagé</translation>
    </message>
</context>
<context>
    <name>kaplo::AccountSheetModel</name>
    <message>
        <source>Other IMAP</source>
        <translation>Autre serveur IMAP</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Sign in with Google…</source>
        <translation>Se connecter avec Google…</translation>
    </message>
    <message>
        <source>Sign in with Microsoft…</source>
        <translation>Se connecter avec Microsoft…</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>Connecter le compte</translation>
    </message>
    <message>
        <source>Enter your password to test the connection.</source>
        <translation>Saisissez votre mot de passe pour tester la connexion.</translation>
    </message>
    <message numerus="yes">
        <source>IMAP (%n folder(s)) and SMTP both verified.</source>
        <translation>
            <numerusform>IMAP (%n dossier) et SMTP vérifiés.</numerusform>
            <numerusform>IMAP (%n dossiers) et SMTP vérifiés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::AccountsSettingsTab</name>
    <message>
        <source>OAuth2 Client IDs (Google &amp; Microsoft 365)</source>
        <translation>Identifiants client OAuth2 (Google &amp; Microsoft 365)</translation>
    </message>
    <message>
        <source>Google Desktop OAuth Client ID</source>
        <translation>ID client OAuth Google (application de bureau)</translation>
    </message>
    <message>
        <source>Microsoft 365 Public Client ID</source>
        <translation>ID client public Microsoft 365</translation>
    </message>
    <message>
        <source>No Accounts Configured</source>
        <translation>Aucun compte configuré</translation>
    </message>
    <message>
        <source>Add an IMAP account to sync your inbox into Reception.</source>
        <translation>Ajoutez un compte IMAP pour synchroniser votre boîte de réception dans la Réception.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Ajouter un compte…</translation>
    </message>
    <message>
        <source>Remove Mail Account?</source>
        <translation>Supprimer le compte de messagerie&#x202f;?</translation>
    </message>
    <message>
        <source>This removes %1 and its local cache from Fennowick. Messages on your mail server are not affected.</source>
        <translation>Cette action supprime %1 et son cache local de Fennowick. Les messages sur votre serveur de messagerie ne sont pas touchés.</translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation>Supprimer le compte</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
</context>
<context>
    <name>kaplo::AddAccountSheet</name>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Edit Mail Account</source>
        <translation>Modifier le compte de messagerie</translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation>Ajouter un compte de messagerie</translation>
    </message>
    <message>
        <source>Credentials are stored securely in your keyring.</source>
        <translation>Les identifiants sont conservés en sécurité dans votre trousseau.</translation>
    </message>
    <message>
        <source>OAuth2 Sign-In</source>
        <translation>Connexion OAuth2</translation>
    </message>
    <message>
        <source>Any IMAP4 server</source>
        <translation>Tout serveur IMAP4</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <source>Google OAuth Client ID</source>
        <translation>ID client OAuth Google</translation>
    </message>
    <message>
        <source>Microsoft 365 Client ID</source>
        <translation>ID client Microsoft 365</translation>
    </message>
    <message>
        <source>Application (client) ID from Entra</source>
        <translation>ID d&apos;application (client) fourni par Entra</translation>
    </message>
    <message>
        <source>New Password (Optional)</source>
        <translation>Nouveau mot de passe (facultatif)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Leave blank to keep existing password</source>
        <translation>Laisser vide pour ne pas le changer</translation>
    </message>
    <message>
        <source>Password or app-specific password</source>
        <translation>Mot de passe ou mot de passe d&apos;application</translation>
    </message>
    <message>
        <source>Display Name (Optional)</source>
        <translation>Nom affiché (facultatif)</translation>
    </message>
    <message>
        <source>Jane Doe</source>
        <translation>Marie Dupont</translation>
    </message>
    <message>
        <source>Desk Routing</source>
        <translation>Affectation au bureau</translation>
    </message>
    <message>
        <source>Deliver to Desk</source>
        <translation>Distribuer sur le bureau</translation>
    </message>
    <message>
        <source>Also move previously synced emails to this Desk</source>
        <translation>Déplacer aussi les e-mails déjà synchronisés vers ce bureau</translation>
    </message>
    <message>
        <source>Incoming Privacy</source>
        <translation>Visibilité du courrier entrant</translation>
    </message>
    <message>
        <source>Incoming IMAP</source>
        <translation>Courrier entrant (IMAP)</translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation>Nom d&apos;hôte</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Defaults to your email address</source>
        <translation>Par défaut, votre adresse e-mail</translation>
    </message>
    <message>
        <source>Outgoing SMTP</source>
        <translation>Courrier sortant (SMTP)</translation>
    </message>
    <message>
        <source>SMTP Host</source>
        <translation>Serveur SMTP</translation>
    </message>
    <message>
        <source>Use a different user name for sending</source>
        <translation>Utiliser un autre nom d&apos;utilisateur pour l&apos;envoi</translation>
    </message>
    <message>
        <source>SMTP Username</source>
        <translation>Nom d&apos;utilisateur SMTP</translation>
    </message>
    <message>
        <source>The user name the SMTP server wants</source>
        <translation>Le nom d&apos;utilisateur attendu par le serveur SMTP</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>button: shows the server settings</extracomment>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Sign-in address</source>
        <translation>Adresse de connexion</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>button: copies the sign-in address</extracomment>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Cancel Sign-In</source>
        <translation>Annuler la connexion</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Tester la connexion</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Waiting for you to sign in in your browser…</source>
        <translation>En attente de votre connexion dans le navigateur…</translation>
    </message>
    <message>
        <source>No browser could be opened. Open this address in a browser to sign in:</source>
        <translation>Aucun navigateur n&apos;a pu être ouvert. Ouvrez cette adresse dans un navigateur pour vous connecter&#xa0;:</translation>
    </message>
</context>
<context>
    <name>kaplo::AddDeskSheet</name>
    <message>
        <source>Edit Desk</source>
        <translation>Modifier le bureau</translation>
    </message>
    <message>
        <source>New Desk</source>
        <translation>Nouveau bureau</translation>
    </message>
    <message>
        <source>Customize this desk&apos;s name, icon, color, and team sharing mode.</source>
        <translation>Personnalisez le nom, l&apos;icône, la couleur et le partage en équipe de ce bureau.</translation>
    </message>
    <message>
        <source>Desk Name</source>
        <translation>Nom du bureau</translation>
    </message>
    <message>
        <source>e.g. Second Business, Studio, Operations</source>
        <translation>p. ex. Deuxième activité, Atelier, Opérations</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Create Desk</source>
        <translation>Créer le bureau</translation>
    </message>
    <message>
        <source>Shared team desk (enable member handoff)</source>
        <translation>Bureau partagé de l&apos;équipe (transfert entre membres)</translation>
    </message>
</context>
<context>
    <name>kaplo::AddTraySheet</name>
    <message>
        <source>Edit Tray</source>
        <translation>Modifier le bac</translation>
    </message>
    <message>
        <source>Add Custom Tray</source>
        <translation>Ajouter un bac personnalisé</translation>
    </message>
    <message>
        <source>Trays represent where correspondence belongs on your desk.</source>
        <translation>Les bacs indiquent où le courrier se range sur votre bureau.</translation>
    </message>
    <message>
        <source>Tray Name</source>
        <translation>Nom du bac</translation>
    </message>
    <message>
        <source>e.g. Contracts, Legal, Travel</source>
        <translation>p. ex. Contrats, Juridique, Voyages</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ajouter un bac</translation>
    </message>
</context>
<context>
    <name>kaplo::AddWorkspaceSheet</name>
    <message>
        <source>Edit Workspace</source>
        <translation>Modifier l&apos;espace de travail</translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation>Ajouter un espace de travail</translation>
    </message>
    <message>
        <source>Filter your desk and trays by business or personal area.</source>
        <translation>Filtrez votre bureau et vos bacs par activité professionnelle ou personnelle.</translation>
    </message>
    <message>
        <source>Workspace Name</source>
        <translation>Nom de l&apos;espace de travail</translation>
    </message>
    <message>
        <source>e.g. Studio, Operations, Personal</source>
        <translation>p. ex. Atelier, Opérations, Personnel</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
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
        <translation>«&#xa0;%1&#xa0;» n’a pas été ouvert, car il pourrait exécuter un programme sur cet ordinateur. Enregistrez-le et ouvrez-le vous-même uniquement si vous faites confiance à l’expéditeur.</translation>
    </message>
    <message>
        <source>Could not open “%1”: no copy of it could be written in %2.</source>
        <translation>Impossible d’ouvrir «&#xa0;%1&#xa0;»&#xa0;: aucune copie n’a pu être écrite dans %2.</translation>
    </message>
    <message>
        <source>No program on this computer opens “%1”. Save it and open it with a program of your choice.</source>
        <translation>Aucun programme de cet ordinateur n’ouvre «&#xa0;%1&#xa0;». Enregistrez-le et ouvrez-le avec le programme de votre choix.</translation>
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
        <translation>Impossible de faire glisser «&#xa0;%1&#xa0;»&#xa0;: aucune copie n’a pu être écrite dans %2.</translation>
    </message>
</context>
<context>
    <name>kaplo::BrandSection</name>
    <message>
        <source>The file is larger than 10 MB.</source>
        <translation>Le fichier dépasse 10&#xa0;Mo.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Le fichier n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>The file is not a PNG, JPEG, GIF or TIFF image.</source>
        <translation>Le fichier n&apos;est pas une image PNG, JPEG, GIF ou TIFF.</translation>
    </message>
    <message>
        <source>The image is larger than 8,192 pixels on a side.</source>
        <translation>L&apos;image dépasse 8&#x202f;192 pixels de côté.</translation>
    </message>
    <message>
        <source>The image could not be decoded.</source>
        <translation>L&apos;image n&apos;a pas pu être décodée.</translation>
    </message>
    <message>
        <source>The image could not be converted to PNG.</source>
        <translation>L&apos;image n&apos;a pas pu être convertie en PNG.</translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation>Couleur d&apos;accent</translation>
    </message>
    <message>
        <source>Logo Image (Optional)</source>
        <translation>Logo (facultatif)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Remplacer…</translation>
    </message>
    <message>
        <source>Upload Logo…</source>
        <translation>Importer un logo…</translation>
    </message>
    <message>
        <source>Logo Image</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff)</source>
        <translation>Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff)</translation>
    </message>
</context>
<context>
    <name>kaplo::BulkActionBar</name>
    <message>
        <source>Tray</source>
        <translation>Bac</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>Attribuer</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation>Effacer la sélection</translation>
    </message>
    <message numerus="yes">
        <source>%n selected</source>
        <translation>
            <numerusform>%n sélectionné</numerusform>
            <numerusform>%n sélectionnés</numerusform>
        </translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non attribué</translation>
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
    <name>kaplo::CacheProgressWindow</name>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
    <message>
        <source>Getting your mail cache ready</source>
        <translation>Préparation de votre cache de courrier</translation>
    </message>
    <message>
        <source>Fennowick opens once this is done.</source>
        <translation>Fennowick s’ouvrira une fois cette opération terminée.</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3</source>
        <translation>Étape %1 sur %2 : %3</translation>
    </message>
    <message>
        <source>Time taken so far: %1</source>
        <translation>Temps écoulé : %1</translation>
    </message>
</context>
<context>
    <name>kaplo::CelebrationAndUndoBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>kaplo::ColorWell</name>
    <message>
        <source>Accent Color</source>
        <translation>Couleur d&apos;accent</translation>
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
        <translation>Le %1, %2 a écrit&#xa0;:</translation>
    </message>
    <message>
        <source>---------- Forwarded message ----------</source>
        <translation>---------- Message transféré ----------</translation>
    </message>
    <message>
        <source>From: %1</source>
        <extracomment>a line of the forwarded message&apos;s header block in the mail being written</extracomment>
        <translation>De&#xa0;: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Date&#xa0;: %1</translation>
    </message>
    <message>
        <source>Subject: %1</source>
        <translation>Objet&#xa0;: %1</translation>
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
        <translation>De&#xa0;:</translation>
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
        <translation>À&#xa0;:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc&#xa0;:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Cci&#xa0;:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Objet&#xa0;:</translation>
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
        <translation>Signature&#xa0;: %1</translation>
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
        <translation>SMTP&#xa0;: %1:%2</translation>
    </message>
    <message>
        <source>Folders cannot be attached: %1. Attach the files in them, or a compressed copy of the folder.</source>
        <translation>Les dossiers ne peuvent pas être joints&#xa0;: %1. Joignez les fichiers qu’ils contiennent ou une copie compressée du dossier.</translation>
    </message>
    <message>
        <source>Not attached (unreadable or larger than 100 MB): %1</source>
        <translation>Non joint (illisible ou de plus de 100 Mo)&#xa0;: %1</translation>
    </message>
    <message>
        <source>Show Cc and Bcc (Ctrl+Shift+C)</source>
        <translation>Afficher Cc et Cci (Ctrl+Maj+C)</translation>
    </message>
    <message>
        <source>Discard Draft?</source>
        <translation>Supprimer le brouillon&#x202f;?</translation>
    </message>
    <message>
        <source>The text of this message and its attached files will be deleted.</source>
        <translation>Le texte de ce message et ses fichiers joints seront supprimés.</translation>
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
        <translation>Impossible de se connecter au serveur %1 à l’adresse %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 did not answer in time.</source>
        <translation>Le serveur %1 à l’adresse %2 n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>No secure connection to the %1 server at %2: %3</source>
        <translation>Aucune connexion sécurisée au serveur %1 à l’adresse %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>The server at %2 does not answer as an %1 server. It said: %3</source>
        <translation>Le serveur à l’adresse %2 ne répond pas comme un serveur %1. Il a répondu&#xa0;: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the user name or password. It said: %3</source>
        <translation>Le serveur %1 à l’adresse %2 a refusé le nom d’utilisateur ou le mot de passe. Il a répondu&#xa0;: %3</translation>
    </message>
    <message>
        <source>The %1 server at %2 refused the test. It said: %3</source>
        <translation>Le serveur %1 à l’adresse %2 a refusé le test. Il a répondu&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceListView</name>
    <message>
        <source>Correspondence</source>
        <translation>Correspondance</translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceRow</name>
    <message>
        <source>Shared</source>
        <translation>Partagé</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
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
        <translation>non lu</translation>
    </message>
    <message>
        <source>starred</source>
        <translation>suivi</translation>
    </message>
    <message>
        <source>with attachments</source>
        <translation>avec pièces jointes</translation>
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
        <translation>Reste dans son bac et revient à «&#xa0;Action requise&#xa0;» à l’échéance.</translation>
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
        <source>d MMM yyyy</source>
        <extracomment>the date of a custom reminder, a QDateTime format; the time follows it</extracomment>
        <translation>d MMM yyyy</translation>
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
</context>
<context>
    <name>kaplo::DeskMembers</name>
    <message>
        <source>Me</source>
        <translation>Moi</translation>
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
        <translation>Attribué&#xa0;: %1</translation>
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
        <translation>Attribuer à&#xa0;:</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Non attribué</translation>
    </message>
</context>
<context>
    <name>kaplo::DeskSwitcherButton</name>
    <message numerus="yes">
        <source>Shared · %n person(s)</source>
        <translation>
            <numerusform>Partagé · %n personne</numerusform>
            <numerusform>Partagé · %n personnes</numerusform>
        </translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation>Bureau privé</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;…</source>
        <translation>Modifier «&#xa0;%1&#xa0;»…</translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation>Nouveau bureau…</translation>
    </message>
    <message>
        <source>Manage Desks &amp; Team…</source>
        <translation>Gérer les bureaux et l’équipe…</translation>
    </message>
</context>
<context>
    <name>kaplo::DesksAndTeamModel</name>
    <message>
        <source>Create Team</source>
        <translation>Créer une équipe</translation>
    </message>
    <message>
        <source>Join w/ Invite</source>
        <translation>Rejoindre sur invitation</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation>Envoyer le code de réinitialisation</translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation>Réinitialiser et se connecter</translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation>Nouveau mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Password (8+ chars)</source>
        <translation>Mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Retour à la connexion</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Mot de passe oublié&#x202f;?</translation>
    </message>
    <message>
        <source>Reset code sent to %1</source>
        <translation>Code de réinitialisation envoyé à %1</translation>
    </message>
</context>
<context>
    <name>kaplo::DesksAndTeamTab</name>
    <message>
        <source>Connect Live Team Sync Server (Optional Multi-User)</source>
        <translation>Se connecter à un serveur d&apos;équipe en direct (facultatif, multi-utilisateur)</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>URL du serveur</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Votre nom</translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation>E-mail professionnel</translation>
    </message>
    <message>
        <source>Team / Company Name</source>
        <translation>Nom de l&apos;équipe / de l&apos;entreprise</translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation>Code à 6 chiffres</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Mot de passe oublié&#x202f;?</translation>
    </message>
    <message>
        <source>Connect to This Team Server?</source>
        <translation>Se connecter à ce serveur d&apos;équipe&#x202f;?</translation>
    </message>
    <message>
        <source>Your team password and your team&apos;s shared mailbox passwords will go to %1. Continue only if you trust this server.</source>
        <translation>Votre mot de passe d&apos;équipe et ceux des boîtes partagées de votre équipe seront envoyés à %1. Ne continuez que si vous faites confiance à ce serveur.</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Sync Team Now</source>
        <translation>Synchroniser l&apos;équipe</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Desks</source>
        <translation>Bureaux</translation>
    </message>
    <message>
        <source>Add Desk</source>
        <translation>Ajouter un bureau</translation>
    </message>
    <message>
        <source>Teammate</source>
        <translation>Coéquipier</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Optional</source>
        <extracomment>placeholder of the new member&apos;s email address</extracomment>
        <translation>Facultatif</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>button: adds the member to the roster</extracomment>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rôle</translation>
    </message>
    <message>
        <source>Invite</source>
        <extracomment>button: sends the invitation</extracomment>
        <translation>Inviter</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Copier le code</translation>
    </message>
    <message>
        <source>%1 · Live Team Sync</source>
        <translation>%1 · Synchronisation d&apos;équipe en direct</translation>
    </message>
    <message>
        <source>Signed in as %1 @ %2</source>
        <translation>Connecté en tant que %1 @ %2</translation>
    </message>
    <message>
        <source>Shared Desk</source>
        <translation>Bureau partagé</translation>
    </message>
    <message>
        <source>Private Desk</source>
        <translation>Bureau privé</translation>
    </message>
    <message>
        <source>Edit Desk</source>
        <translation>Modifier le bureau</translation>
    </message>
    <message>
        <source>Delete Desk</source>
        <translation>Supprimer le bureau</translation>
    </message>
    <message>
        <source>Connected Team Members</source>
        <translation>Membres de l&apos;équipe connectés</translation>
    </message>
    <message>
        <source>Local Team Roster (%1)</source>
        <translation>Liste locale de l&apos;équipe (%1)</translation>
    </message>
    <message>
        <source>Remove Member</source>
        <translation>Retirer le membre</translation>
    </message>
    <message>
        <source>Member Actions</source>
        <translation>Actions sur le membre</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Nommer administrateur</translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation>Définir comme membre</translation>
    </message>
    <message>
        <source>Remove from Team</source>
        <translation>Retirer de l&apos;équipe</translation>
    </message>
    <message>
        <source>Invite Code: &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>Code d&apos;invitation&#xa0;: &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Invite email sent to %1</source>
        <translation>Invitation envoyée par e-mail à %1</translation>
    </message>
    <message>
        <source>Team Members</source>
        <translation>Membres de l’équipe</translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation>Code d&apos;invitation</translation>
    </message>
    <message>
        <source>An admin has access to every desk of the team.</source>
        <translation>Un administrateur a accès à tous les bureaux de l&apos;équipe.</translation>
    </message>
    <message>
        <source>The invite gives access to the desk &quot;%1&quot; only.</source>
        <translation>L&apos;invitation donne accès au seul bureau « %1 ».</translation>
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
    <name>kaplo::DetailsSection</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Jordan Avery</source>
        <translation>Julie Bernard</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>Operations Director</source>
        <translation>Directrice des opérations</translation>
    </message>
    <message>
        <source>Company / Team</source>
        <translation>Entreprise / Équipe</translation>
    </message>
    <message>
        <source>Northwind Studio</source>
        <translation>Northwind Studio</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Address / Office</source>
        <translation>Adresse / Locaux</translation>
    </message>
    <message>
        <source>12 Harbour Street, Bristol BS1 4QA</source>
        <translation>12 quai du Port, 13002 Marseille</translation>
    </message>
    <message>
        <source>Footer Note / Disclaimer</source>
        <translation>Note de bas de page / Mentions légales</translation>
    </message>
    <message>
        <source>e.g. Mon–Fri 9am–5pm · Registered in England &amp; Wales</source>
        <translation>p. ex. Lun–Ven 9 h–17 h · RCS Marseille 123 456 789</translation>
    </message>
    <message>
        <source>Details (All Optional)</source>
        <translation>Coordonnées (toutes facultatives)</translation>
    </message>
    <message>
        <source>Fill Sample</source>
        <translation>Remplir un exemple</translation>
    </message>
    <message>
        <source>Blank fields omit cleanly</source>
        <translation>Les champs vides sont omis</translation>
    </message>
</context>
<context>
    <name>kaplo::EndDaySheet</name>
    <message>
        <source>End Day Review</source>
        <translation>Bilan de la journée</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>Needs Action</source>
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
        <source>Items still requiring action</source>
        <translation>Éléments qui requièrent encore une action</translation>
    </message>
    <message>
        <source>Go to Reception</source>
        <translation>Aller à la Réception</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Defer or file remaining action items before finishing for the day.</source>
        <translation>Reportez ou classez les éléments restants avant de terminer la journée.</translation>
    </message>
    <message>
        <source>Zero outstanding actions on your desk.</source>
        <translation>Aucune action en suspens sur votre bureau.</translation>
    </message>
    <message>
        <source>All Done</source>
        <translation>Tout est fait</translation>
    </message>
    <message>
        <source>Desk Clear, Reception Waiting</source>
        <translation>Bureau dégagé, Réception en attente</translation>
    </message>
    <message>
        <source>All active items are either waiting on others, deferred, or filed away. You are ready to wrap up.</source>
        <translation>Tous les éléments actifs attendent quelqu’un d’autre, sont reportés ou classés. Vous pouvez terminer la journée.</translation>
    </message>
    <message>
        <source>No desk item needs action, but Reception still holds mail to route or file before you wrap up.</source>
        <translation>Aucun élément du bureau ne requiert d’action, mais la Réception contient encore du courrier à répartir ou à classer avant de terminer.</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Bac d’arrivée</translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <extracomment>a button that defers an item: %1 is a time of day</extracomment>
        <translation>Demain %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Classer</translation>
    </message>
</context>
<context>
    <name>kaplo::HttpTransportError</name>
    <message>
        <source>The reply is longer than %1 bytes.</source>
        <translation>La réponse dépasse %1 octets.</translation>
    </message>
    <message>
        <source>The reply did not arrive within the time allowed for it.</source>
        <translation>La réponse n’est pas arrivée dans le délai imparti.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Le serveur n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>Could not connect to the server: %1</source>
        <translation>Impossible de se connecter au serveur&#xa0;: %1</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made: %1</source>
        <translation>Impossible d’établir une connexion sécurisée avec le serveur&#xa0;: %1</translation>
    </message>
    <message>
        <source>The server redirected the request to another address, which is not followed so that no password or token goes there: %1</source>
        <translation>Le serveur a redirigé la requête vers une autre adresse, qui n’est pas suivie afin qu’aucun mot de passe ni jeton n’y parvienne&#xa0;: %1</translation>
    </message>
    <message>
        <source>The connection to the server failed: %1</source>
        <translation>La connexion au serveur a échoué&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>kaplo::IMAPError</name>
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
    <message>
        <source>Connection failed: %1</source>
        <translation>Échec de la connexion&#xa0;: %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>Échec de la négociation TLS&#xa0;: %1</translation>
    </message>
    <message>
        <source>The mail server timed out (%1).</source>
        <translation>Le serveur de messagerie n’a pas répondu à temps (%1).</translation>
    </message>
    <message>
        <source>Sign-in failed: %1</source>
        <translation>Échec de la connexion au compte&#xa0;: %1</translation>
    </message>
    <message>
        <source>IMAP command failed: %1</source>
        <translation>Échec de la commande IMAP&#xa0;: %1</translation>
    </message>
    <message>
        <source>Unexpected server response: %1</source>
        <translation>Réponse inattendue du serveur&#xa0;: %1</translation>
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
</context>
<context>
    <name>kaplo::IconAndColorPicker</name>
    <message>
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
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
        <translation>Les données n’ont pas pu être lues&#xa0;: %1 manque.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 should be %2.</source>
        <translation>Les données n’ont pas pu être lues&#xa0;: %1 devrait être %2.</translation>
    </message>
    <message>
        <source>The data could not be read: %1 has an invalid value (%2).</source>
        <translation>Les données n’ont pas pu être lues&#xa0;: %1 a une valeur non valide (%2).</translation>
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
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation>À propos de Fennowick</translation>
    </message>
    <message>
        <source>Quit Fennowick</source>
        <translation>Quitter Fennowick</translation>
    </message>
    <message numerus="yes">
        <source>Quit while %n message(s) are open?</source>
        <extracomment>the English singular reads &quot;Quit while a message is open?&quot;</extracomment>
        <translation>
            <numerusform>Quitter alors qu’un message est ouvert&#xa0;?</numerusform>
            <numerusform>Quitter alors que %n messages sont ouverts&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>What you have written is kept in Drafts, where you can open it again.</source>
        <translation>Ce que vous avez écrit est conservé dans les Brouillons, où vous pourrez le rouvrir.</translation>
    </message>
    <message>
        <source>Keep Drafts and Quit</source>
        <translation>Conserver les brouillons et quitter</translation>
    </message>
    <message>
        <source>Fennowick quits once the message being sent is on its way.</source>
        <translation>Fennowick se fermera dès que le message en cours d’envoi sera parti.</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>Fennowick %1
Mail on a paper desk: Reception, trays and the Filing Cabinet.</source>
        <translation>Fennowick %1
Le courrier sur un bureau de papier&#xa0;: Réception, bacs et Classeur.</translation>
    </message>
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Navigate</source>
        <translation>&amp;Naviguer</translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation>&amp;Message</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>New Message…</source>
        <translation>Nouveau message…</translation>
    </message>
    <message>
        <source>Welcome &amp;&amp; Team Setup…</source>
        <translation>Bienvenue &amp;&amp; configuration de l’équipe…</translation>
    </message>
    <message>
        <source>Add Mail Account…</source>
        <translation>Ajouter un compte de messagerie…</translation>
    </message>
    <message>
        <source>New Desk…</source>
        <translation>Nouveau bureau…</translation>
    </message>
    <message>
        <source>Add Custom Tray…</source>
        <translation>Ajouter un bac personnalisé…</translation>
    </message>
    <message>
        <source>Sync All Accounts</source>
        <translation>Synchroniser tous les comptes</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Reception</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>My Desk Overview</source>
        <translation>Vue d’ensemble de Mon bureau</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Classeur</translation>
    </message>
    <message>
        <source>End Day Review…</source>
        <translation>Bilan de la journée…</translation>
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
        <source>Action Required</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation>Reporter à demain</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Renvoyer à la Réception</translation>
    </message>
    <message>
        <source>Undo Last Move</source>
        <translation>Annuler le dernier déplacement</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Marquer comme lu</translation>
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
        <source>View Message Headers</source>
        <translation>Afficher les en-têtes</translation>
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
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>About Fennowick</source>
        <translation>À propos de Fennowick</translation>
    </message>
    <message>
        <source>Switch to %1</source>
        <translation>Passer à %1</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Marquer comme non lu</translation>
    </message>
    <message>
        <source>Remove Star</source>
        <translation>Ne plus suivre</translation>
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
        <translation>Erreur du trousseau&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>Failed to encode credential data.</source>
        <translation>Impossible d’encoder les identifiants.</translation>
    </message>
    <message>
        <source>The keyring is not available: no Secret Service is running in this session. Start your desktop&apos;s keyring (such as GNOME Keyring or KWallet) and try again.</source>
        <translation>Le trousseau n’est pas disponible&#xa0;: aucun Secret Service ne tourne dans cette session. Démarrez le trousseau de votre bureau (comme GNOME Keyring ou KWallet) et réessayez.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Le trousseau est verrouillé. Déverrouillez-le dans le gestionnaire de trousseau de votre bureau (comme Mots de passe et clés), puis réessayez.</translation>
    </message>
    <message>
        <source>The keyring has no default collection that can keep passwords: it is missing or could not be opened. Set up a default keyring in your desktop&apos;s keyring manager (such as Passwords and Keys), then try again.</source>
        <translation>Le trousseau n’a pas de collection par défaut pour conserver les mots de passe&#xa0;: elle manque ou n’a pas pu être ouverte. Configurez un trousseau par défaut dans le gestionnaire de trousseau de votre bureau (comme Mots de passe et clés), puis réessayez.</translation>
    </message>
    <message>
        <source>The connection to the Secret Service was lost, and a new one failed too. Try again; if it keeps failing, restart your desktop&apos;s keyring.</source>
        <translation>La connexion au Secret Service a été perdue et une nouvelle connexion a également échoué. Réessayez&#xa0;; si l’échec persiste, redémarrez le trousseau de votre bureau.</translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabase</name>
    <message>
        <source>Indexing attachments and conversations</source>
        <translation>Indexation des pièces jointes et des conversations</translation>
    </message>
    <message>
        <source>Indexing the trays and statuses by date</source>
        <translation>Indexation des bannettes et des statuts par date</translation>
    </message>
    <message>
        <source>Storing message texts apart from the lists</source>
        <translation>Enregistrement des textes des messages à part des listes</translation>
    </message>
    <message>
        <source>Compressing the stored bodies</source>
        <translation>Compression des textes de messages enregistrés</translation>
    </message>
    <message>
        <source>Making the full-text index smaller</source>
        <translation>Réduction de l’index de recherche en texte intégral</translation>
    </message>
    <message>
        <source>Keeping the attachments of drafts</source>
        <translation>Conservation des pièces jointes des brouillons</translation>
    </message>
    <message>
        <source>Indexing Chinese, Japanese and Korean words</source>
        <translation>Indexation des mots chinois, japonais et coréens</translation>
    </message>
    <message>
        <source>Linking conversations by their headers</source>
        <translation>Liaison des conversations par leurs en-têtes</translation>
    </message>
    <message>
        <source>Indexing the people you correspond with</source>
        <translation>Indexation de vos correspondants</translation>
    </message>
    <message>
        <source>Remembering where deleted mail came from</source>
        <translation>Mémorisation de la provenance du courrier supprimé</translation>
    </message>
    <message>
        <source>Indexing new mail in the background</source>
        <translation>Indexation du nouveau courrier en arrière-plan</translation>
    </message>
    <message>
        <source>Giving back mail nobody filed</source>
        <translation>Restitution du courrier que personne n’a classé</translation>
    </message>
    <message>
        <source>Keeping the trays of moved and restored mail</source>
        <translation>Conservation des bannettes du courrier déplacé ou restauré</translation>
    </message>
    <message>
        <source>Storing new mail faster</source>
        <translation>Enregistrement plus rapide du nouveau courrier</translation>
    </message>
    <message>
        <source>Keeping team changes until the team server has them</source>
        <translation>Conservation des modifications d’équipe jusqu’à leur réception par le serveur d’équipe</translation>
    </message>
    <message>
        <source>Making the file smaller</source>
        <translation>Réduction de la taille du fichier</translation>
    </message>
    <message>
        <source>Reading back your data from the damaged cache</source>
        <translation>Lecture de vos données dans le cache endommagé</translation>
    </message>
    <message>
        <source>Keeping a copy of your data apart</source>
        <translation>Conservation d’une copie séparée de vos données</translation>
    </message>
    <message>
        <source>Restoring your data from the copy kept apart</source>
        <translation>Restauration de vos données depuis la copie conservée à part</translation>
    </message>
    <message>
        <source>Putting mail without a place in Reception</source>
        <translation>Mise en Réception du courrier sans place</translation>
    </message>
</context>
<context>
    <name>kaplo::MailDatabaseError</name>
    <message>
        <source>Failed to open mail cache: %1</source>
        <translation>Impossible d’ouvrir le cache de courrier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Database prepare error: %1</source>
        <translation>Erreur de préparation de la base de données&#xa0;: %1</translation>
    </message>
    <message>
        <source>Database write error: %1</source>
        <translation>Erreur d’écriture de la base de données&#xa0;: %1</translation>
    </message>
    <message>
        <source>Database read error: %1</source>
        <translation>Erreur de lecture de la base de données&#xa0;: %1</translation>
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
        <translation>Le cache de courrier est endommagé (%1). Quittez Fennowick et relancez-le&#xa0;: il met le fichier endommagé de côté, crée un nouveau cache avec vos comptes, bureaux, brouillons et boîte d’envoi, puis resynchronise votre courrier depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one. Accounts, desks, drafts and the Outbox kept in it are gone: add your accounts again in Settings, and your mail syncs again from the servers.</source>
        <translation>Le cache de courrier manquait ou était vide&#xa0;: Fennowick en a créé un nouveau. Les comptes, bureaux, brouillons et la boîte d’envoi qu’il contenait sont perdus&#xa0;: ajoutez à nouveau vos comptes dans les Réglages, et votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was missing or empty, so Fennowick started a new one from the copy of your accounts, desks, drafts and Outbox kept beside it; your mail syncs again from the servers.</source>
        <translation>Le cache de courrier manquait ou était vide&#xa0;: Fennowick en a créé un nouveau à partir de la copie de vos comptes, bureaux, brouillons et boîte d’envoi conservée à côté&#xa0;; votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source>The mail cache was damaged. Fennowick kept it as “%1” and started a new one; your mail syncs again from the servers.</source>
        <translation>Le cache de courrier était endommagé. Fennowick l’a conservé sous le nom «&#xa0;%1&#xa0;» et en a créé un nouveau&#xa0;; votre courrier se resynchronise depuis les serveurs.</translation>
    </message>
    <message>
        <source> Everything kept only on this computer was carried over.</source>
        <translation> Tout ce qui n’était conservé que sur cet ordinateur a été repris.</translation>
    </message>
    <message>
        <source> These were pieced together from what was left of it and may miss entries: %1.</source>
        <translation> Ces éléments ont été reconstitués à partir de ce qu’il en restait et peuvent être incomplets&#xa0;: %1.</translation>
    </message>
    <message>
        <source> These could not be read back from it: %1.</source>
        <translation> Ces éléments n’ont pas pu y être relus&#xa0;: %1.</translation>
    </message>
    <message>
        <source> One message lay on a desk, tray or workspace, or with a member, that could not be read back: it returns to Reception.</source>
        <translation> Un message se trouvait sur un bureau, dans un bac, un espace de travail ou chez un membre qui n’a pas pu être relu&#xa0;: il revient à la réception.</translation>
    </message>
    <message>
        <source> %1 messages lay on desks, trays or workspaces, or with members, that could not be read back: they return to Reception.</source>
        <translation> %1 messages se trouvaient sur des bureaux, dans des bacs, des espaces de travail ou chez des membres qui n’ont pas pu être relus&#xa0;: ils reviennent à la réception.</translation>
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
        <translation>Impossible d’ajouter un autre élément (%1)&#xa0;: son ordre de tri dépasserait 2 147 483 647. Donnez d’abord un ordre de tri plus bas à un élément existant (%1).</translation>
    </message>
    <message>
        <source>All Done!</source>
        <translation>Tout est fait&#xa0;!</translation>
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
        <translation>Lien de courriel ignoré&#xa0;: %1</translation>
    </message>
    <message>
        <source>The message could not be forwarded: %1</source>
        <translation>Le message n’a pas pu être transféré&#xa0;: %1</translation>
    </message>
    <message>
        <source>Invite link ignored: %1</source>
        <translation>Lien d’invitation ignoré&#xa0;: %1</translation>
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
        <translation>Le message «&#xa0;%1&#xa0;» de la boîte d’envoi n’a pas été envoyé&#xa0;: %2</translation>
    </message>
    <message>
        <source>Signature saved</source>
        <translation>Signature enregistrée</translation>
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
        <translation>Synchronisation de l’équipe&#xa0;: %1</translation>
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
        <translation>%1 marqués comme «&#xa0;%2&#xa0;»</translation>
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
    <message>
        <source>The team server will not hear of the change to %1: it could not be kept (%2).</source>
        <translation>Le serveur d’équipe ne saura rien de la modification de %1 : elle n’a pas pu être conservée (%2).</translation>
    </message>
    <message>
        <source>The team server refused the change to %1, so it was undone here: %2</source>
        <translation>Le serveur d’équipe a refusé la modification de %1, elle a donc été annulée ici : %2</translation>
    </message>
    <message>
        <source>The team server refused the change to %1 (%2), and it could not be undone here: %3</source>
        <translation>Le serveur d’équipe a refusé la modification de %1 (%2), et elle n’a pas pu être annulée ici : %3</translation>
    </message>
    <message>
        <source>The team server no longer accepts this session.</source>
        <translation>Le serveur d’équipe n’accepte plus cette session.</translation>
    </message>
    <message>
        <source>You were signed out of the team server: %1 Sign in again to go on.</source>
        <translation>Vous avez été déconnecté du serveur d’équipe : %1 Reconnectez-vous pour continuer.</translation>
    </message>
    <message>
        <source>%1 was given the passwords of the team&apos;s shared mail accounts (%2). Change those passwords now: removing %1 from the team does not take them back.</source>
        <extracomment>%1 is the removed member&apos;s name, %2 a list of mail addresses</extracomment>
        <translation>%1 a reçu les mots de passe des comptes de messagerie partagés de l’équipe (%2). Changez ces mots de passe maintenant : retirer %1 de l’équipe ne les reprend pas.</translation>
    </message>
    <message>
        <source>Only a Team Admin can change what the team shares.</source>
        <translation>Seul un administrateur de l’équipe peut modifier ce que l’équipe partage.</translation>
    </message>
    <message>
        <source>The message is no longer in %1.</source>
        <translation>Le message n’est plus dans %1.</translation>
    </message>
    <message>
        <source>%1 is no longer shared from here, but the team&apos;s members keep the mailbox. Change its password to end their access.</source>
        <extracomment>%1 is the account&apos;s mail address</extracomment>
        <translation>%1 n’est plus partagé depuis cet ordinateur, mais les membres de l’équipe gardent la boîte aux lettres. Changez son mot de passe pour mettre fin à leur accès.</translation>
    </message>
    <message numerus="yes">
        <source>%n Outbox message(s) could not be read back and will not be sent; Settings, Reading &amp; Alerts lists them to be deleted.</source>
        <translation>
            <numerusform>%n message de la boîte d’envoi n’a pas pu être relu et ne sera pas envoyé&#xa0;; Réglages, Lecture &amp; alertes le liste pour le supprimer.</numerusform>
            <numerusform>%n messages de la boîte d’envoi n’ont pas pu être relus et ne seront pas envoyés&#xa0;; Réglages, Lecture &amp; alertes les liste pour les supprimer.</numerusform>
        </translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyés</translation>
    </message>
    <message>
        <source>Drafts</source>
        <extracomment>the server&apos;s folder of drafts</extracomment>
        <translation>Brouillons</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>Junk</source>
        <translation>Indésirables</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Corbeille</translation>
    </message>
</context>
<context>
    <name>kaplo::MailViewServices</name>
    <message>
        <source>Could not save “%1” in %2: %3.</source>
        <translation>Impossible d’enregistrer «&#xa0;%1&#xa0;» dans %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Attach Files</source>
        <translation>Joindre des fichiers</translation>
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
        <translation>Le lien de courriel contient un saut de ligne dans son champ «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>kaplo::MainMailWindow</name>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Search correspondence</source>
        <translation>Rechercher dans la correspondance</translation>
    </message>
    <message>
        <source>%1 — Fennowick</source>
        <extracomment>the main window&apos;s title: %1 is the place shown, such as Reception or a tray</extracomment>
        <translation>%1 — Fennowick</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>More Toolbar Actions</source>
        <translation>Autres actions de la barre d’outils</translation>
    </message>
    <message numerus="yes">
        <source>%n new message(s)</source>
        <translation>
            <numerusform>%n nouveau message</numerusform>
            <numerusform>%n nouveaux messages</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowSheets</name>
    <message>
        <source>This account has no Trash folder. “%1” will be deleted from the server for good.</source>
        <translation>Ce compte n’a pas de corbeille. «&#xa0;%1&#xa0;» sera définitivement supprimé du serveur.</translation>
    </message>
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>Ce compte n’a pas de corbeille. %n message sera définitivement supprimé du serveur.</numerusform>
            <numerusform>Ce compte n’a pas de corbeille. %n messages seront définitivement supprimés du serveur.</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete Permanently?</source>
        <translation>Supprimer définitivement&#xa0;?</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Empty Trash?</source>
        <translation>Vider la corbeille&#xa0;?</translation>
    </message>
    <message>
        <source>Every message in the Trash will be deleted from the server for good.</source>
        <translation>Tous les messages de la corbeille seront définitivement supprimés du serveur.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>“%1” is in the Trash and will be deleted from the server for good.</source>
        <translation>« %1 » est dans la corbeille et sera définitivement supprimé du serveur.</translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in the Trash will be deleted from the server for good.</source>
        <translation>
            <numerusform>%n message de la corbeille sera définitivement supprimé du serveur.</numerusform>
            <numerusform>%n messages de la corbeille seront définitivement supprimés du serveur.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
    <message>
        <source>No Drafts</source>
        <translation>Aucun brouillon</translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation>Brouillon sans titre</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Relever</translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation>Relever le courrier</translation>
    </message>
    <message>
        <source>Compose</source>
        <translation>Rédiger</translation>
    </message>
    <message>
        <source>New Message</source>
        <translation>Nouveau message</translation>
    </message>
    <message>
        <source>Resume saved draft</source>
        <translation>Reprendre un brouillon enregistré</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Bilan de la journée</translation>
    </message>
    <message>
        <source>End Day Review</source>
        <translation>Bilan de la journée</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>Add Mail Account</source>
        <translation>Ajouter un compte de messagerie</translation>
    </message>
    <message>
        <source>Saved drafts: %1</source>
        <translation>Brouillons enregistrés&#xa0;: %1</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Remettre sur le bureau</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>Classer</translation>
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
        <source>Star</source>
        <translation>Suivre</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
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
    <message>
        <source>Message text</source>
        <translation>Texte du message</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageFileError</name>
    <message>
        <source>The message file %1 could not be read: %2.</source>
        <translation>Le fichier de message %1 n’a pas pu être lu&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The message file %1 is %2, larger than the %3 Fennowick opens.</source>
        <translation>Le fichier de message %1 fait %2, plus que les %3 que Fennowick ouvre.</translation>
    </message>
    <message>
        <source>The file %1 is not a mail message: it does not start with the headers of one (From, To, Subject, Date).</source>
        <translation>Le fichier %1 n’est pas un message électronique&#xa0;: il ne commence pas par les en-têtes d’un message (From, To, Subject, Date).</translation>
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
        <translation>Le message n’a pas pu être récupéré sur son serveur&#xa0;: </translation>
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
        <translation>De&#xa0;:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À&#xa0;:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc&#xa0;:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date&#xa0;:</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Texte du message</translation>
    </message>
    <message>
        <source>Message Not Opened</source>
        <translation>Message non ouvert</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListHeader</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n élément</numerusform>
            <numerusform>%n éléments</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n needs action across all trays</source>
        <translation>
            <numerusform>%n action requise dans tous les bacs</numerusform>
            <numerusform>%n actions requises dans tous les bacs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting on across all trays</source>
        <translation>
            <numerusform>%n en attente dans tous les bacs</numerusform>
            <numerusform>%n en attente dans tous les bacs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deferred across all trays</source>
        <translation>
            <numerusform>%n reporté dans tous les bacs</numerusform>
            <numerusform>%n reportés dans tous les bacs</numerusform>
        </translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Synchronisation en cours</translation>
    </message>
    <message>
        <source>Show one row per conversation</source>
        <translation>Afficher une ligne par conversation</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Front door clear</source>
        <translation>Réception vide</translation>
    </message>
    <message>
        <source>No search results</source>
        <translation>Aucun résultat</translation>
    </message>
    <message numerus="yes">
        <source>%n incoming</source>
        <translation>
            <numerusform>%n reçu</numerusform>
            <numerusform>%n reçus</numerusform>
        </translation>
    </message>
    <message>
        <source>route to your desk or file</source>
        <translation>à répartir sur votre bureau ou à classer</translation>
    </message>
    <message numerus="yes">
        <source>%n search result(s) across all mail</source>
        <translation>
            <numerusform>%n résultat dans tout le courrier</numerusform>
            <numerusform>%n résultats dans tout le courrier</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n requiring attention</source>
        <translation>
            <numerusform>%n à traiter</numerusform>
            <numerusform>%n à traiter</numerusform>
        </translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>à jour</translation>
    </message>
    <message numerus="yes">
        <source>%n archived item(s)</source>
        <translation>
            <numerusform>%n élément classé</numerusform>
            <numerusform>%n éléments classés</numerusform>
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
            <numerusform>%n non lu</numerusform>
            <numerusform>%n non lus</numerusform>
        </translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Espaces de travail</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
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
        <source>Visibility</source>
        <translation>Visibilité</translation>
    </message>
    <message>
        <source>Responsibility</source>
        <translation>Responsabilité</translation>
    </message>
    <message>
        <source>All Trays</source>
        <translation>Tous les bacs</translation>
    </message>
    <message>
        <source>Trays</source>
        <translation>Bacs</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListModel</name>
    <message>
        <source>Load Older Mail</source>
        <translation>Charger les messages plus anciens</translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation>Rechercher sur le serveur</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListView</name>
    <message>
        <source>Link an IMAP Account</source>
        <translation>Associer un compte IMAP</translation>
    </message>
    <message>
        <source>Connect an account to bring incoming mail into Reception.</source>
        <translation>Connectez un compte pour recevoir le courrier entrant dans la Réception.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Ajouter un compte…</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Vérifiez l’orthographe ou lancez une nouvelle recherche.</translation>
    </message>
    <message>
        <source>Search on Server</source>
        <translation>Rechercher sur le serveur</translation>
    </message>
    <message>
        <source>Reception is clear</source>
        <translation>La Réception est vide</translation>
    </message>
    <message>
        <source>All incoming correspondence has been routed to your desk or filed away.</source>
        <translation>Toute la correspondance reçue a été répartie sur votre bureau ou classée.</translation>
    </message>
    <message>
        <source>Check for New Mail</source>
        <translation>Relever le courrier</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Classeur</translation>
    </message>
    <message>
        <source>Completed correspondence filed from Reception or your Trays lives here.</source>
        <translation>La correspondance terminée, classée depuis la Réception ou vos bacs, se trouve ici.</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>Nothing matches this filter right now.</source>
        <translation>Rien ne correspond à ce filtre pour le moment.</translation>
    </message>
    <message>
        <source>Clear Filters</source>
        <translation>Effacer les filtres</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Aucun résultat pour «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Loading older mail</source>
        <translation>Chargement des messages plus anciens</translation>
    </message>
    <message>
        <source>Move to Tray</source>
        <translation>Déplacer vers un bac</translation>
    </message>
    <message>
        <source>Set Status</source>
        <translation>Définir le statut</translation>
    </message>
    <message>
        <source>Defer until Tomorrow</source>
        <translation>Reporter à demain</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Espace de travail</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Transférer</translation>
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
        <source>Add Star</source>
        <translation>Suivre</translation>
    </message>
    <message>
        <source>Restore to Desk</source>
        <translation>Remettre sur le bureau</translation>
    </message>
    <message>
        <source>Return to Reception</source>
        <translation>Renvoyer à la Réception</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Déplacer vers un dossier</translation>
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
        <source>Message text</source>
        <translation>Texte du message</translation>
    </message>
    <message>
        <source>Empty Message</source>
        <translation>Message vide</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À&#xa0;:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc&#xa0;:</translation>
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
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
</context>
<context>
    <name>kaplo::MyDeskDashboardView</name>
    <message>
        <source>all workspaces</source>
        <translation>tous les espaces de travail</translation>
    </message>
    <message numerus="yes">
        <source>%n message(s) in Reception still need(s) routing.</source>
        <translation>
            <numerusform>%n message de la Réception reste à répartir.</numerusform>
            <numerusform>%n messages de la Réception restent à répartir.</numerusform>
        </translation>
    </message>
    <message>
        <source>All done — no outstanding actions require attention.</source>
        <translation>Tout est fait — aucune action n’attend votre attention.</translation>
    </message>
    <message>
        <source>No desk item needs action. %1</source>
        <extracomment>followed by a sentence on what waits in Reception</extracomment>
        <translation>Aucun élément du bureau ne requiert d’action. %1</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) require(s) your attention across your trays.</source>
        <translation>
            <numerusform>%n élément de vos bacs requiert votre attention.</numerusform>
            <numerusform>%n éléments de vos bacs requièrent votre attention.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 is the sentence on the desk, %2 the one on what waits in Reception</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation>Mon bureau</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Bilan de la journée</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>New Workspace</source>
        <translation>Nouvel espace de travail</translation>
    </message>
    <message>
        <source>Global Desk Status</source>
        <translation>Statut global du bureau</translation>
    </message>
    <message>
        <source>Needs action</source>
        <translation>Action requise</translation>
    </message>
    <message>
        <source>Across all trays</source>
        <translation>Dans tous les bacs</translation>
    </message>
    <message>
        <source>Waiting On</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Awaiting reply or correction</source>
        <translation>En attente d’une réponse ou d’une correction</translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation>Reporté</translation>
    </message>
    <message>
        <source>Scheduled for later</source>
        <translation>Prévu pour plus tard</translation>
    </message>
    <message>
        <source>My Trays</source>
        <translation>Mes bacs</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ajouter un bac</translation>
    </message>
    <message>
        <source>Your working environment across %1</source>
        <extracomment>%1 is a workspace&apos;s name or &quot;all workspaces&quot;</extracomment>
        <translation>Votre environnement de travail pour %1</translation>
    </message>
    <message>
        <source>Review Reception (%1)</source>
        <translation>Examiner la Réception (%1)</translation>
    </message>
    <message>
        <source>Rename or change icon for %1</source>
        <translation>Renommer %1 ou changer son icône</translation>
    </message>
    <message>
        <source>All Workspaces</source>
        <translation>Tous les espaces de travail</translation>
    </message>
    <message>
        <source>Desk Overview</source>
        <translation>Aperçu du bureau</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Espaces de travail</translation>
    </message>
</context>
<context>
    <name>kaplo::NamedItemSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Nombre «&#xa0;Action requise&#xa0;»</translation>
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
        <source>State mismatch or missing code.</source>
        <translation>État non concordant ou code manquant.</translation>
    </message>
    <message>
        <source>Invalid authorization URL.</source>
        <translation>Adresse d’autorisation non valide.</translation>
    </message>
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
        <translation>Impossible d’ouvrir l’écoute locale du rappel OAuth2&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled or denied: %1</source>
        <translation>La connexion a été annulée ou refusée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Token exchange failed: %1</source>
        <translation>Échec de l’échange de jetons&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sign-in timed out: the browser did not come back with an answer. Try again.</source>
        <translation>Délai de connexion dépassé&#xa0;: le navigateur n’a pas renvoyé de réponse. Réessayez.</translation>
    </message>
    <message>
        <source>Sign-in was cancelled.</source>
        <translation>La connexion a été annulée.</translation>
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
    <name>kaplo::ReadingSettingsTab</name>
    <message>
        <source>None</source>
        <comment>no sound</comment>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>New Mail Sound</source>
        <translation>Son des nouveaux messages</translation>
    </message>
    <message>
        <source>Alerts, Sounds &amp; Animations</source>
        <translation>Alertes, sons &amp; animations</translation>
    </message>
    <message>
        <source>Show desktop notifications for new mail</source>
        <translation>Afficher des notifications pour les nouveaux messages</translation>
    </message>
    <message>
        <source>App Launcher Badge</source>
        <translation>Pastille sur l&apos;icône de l&apos;application</translation>
    </message>
    <message>
        <source>Preview new mail sound</source>
        <translation>Écouter le son des nouveaux messages</translation>
    </message>
    <message>
        <source>Play subtle sounds on triage &amp; when all is done</source>
        <translation>Sons discrets pendant le tri &amp; quand tout est traité</translation>
    </message>
    <message>
        <source>Tray &amp; Action Sound</source>
        <translation>Son des bacs &amp; actions</translation>
    </message>
    <message>
        <source>Preview action sound</source>
        <translation>Écouter le son des actions</translation>
    </message>
    <message>
        <source>All Done Sound</source>
        <translation>Son «&#xa0;Tout est traité&#xa0;»</translation>
    </message>
    <message>
        <source>Preview celebration sound</source>
        <translation>Écouter le son de réussite</translation>
    </message>
    <message>
        <source>Play animations when all is done &amp; mail is sent</source>
        <translation>Animations quand tout est traité &amp; le courrier envoyé</translation>
    </message>
    <message>
        <source>Reading &amp; Sync Behaviour</source>
        <translation>Lecture &amp; synchronisation</translation>
    </message>
    <message>
        <source>Block remote images by default</source>
        <translation>Bloquer les images distantes par défaut</translation>
    </message>
    <message>
        <source>Prevents tracking pixels from loading automatically. You can load images for individual emails anytime.</source>
        <translation>Empêche le chargement automatique des pixels espions. Vous pouvez charger les images d&apos;un e-mail à tout moment.</translation>
    </message>
    <message>
        <source>Compact message list rows</source>
        <translation>Lignes compactes dans la liste des messages</translation>
    </message>
    <message>
        <source>Hides preview snippets in the list so more correspondence fits on screen.</source>
        <translation>Masque les extraits dans la liste pour afficher plus de courrier à l&apos;écran.</translation>
    </message>
    <message>
        <source>Show plain text in a fixed-width font</source>
        <translation>Afficher le texte brut en police à chasse fixe</translation>
    </message>
    <message>
        <source>Keeps the columns of tables and aligned text in mail written without formatting.</source>
        <translation>Préserve les colonnes des tableaux et le texte aligné des messages sans mise en forme.</translation>
    </message>
    <message>
        <source>Also archive on mail server when filing to Cabinet</source>
        <translation>Archiver aussi sur le serveur lors du classement</translation>
    </message>
    <message>
        <source>Save sent messages to IMAP Sent folder</source>
        <translation>Enregistrer les messages envoyés dans le dossier IMAP «&#xa0;Envoyés&#xa0;»</translation>
    </message>
    <message>
        <source>Outbox &amp; Diagnostics</source>
        <translation>Boîte d&apos;envoi &amp; diagnostic</translation>
    </message>
    <message>
        <source>Outbox Queue</source>
        <translation>File de la boîte d&apos;envoi</translation>
    </message>
    <message>
        <source>Retry Now</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Rapport de diagnostic</translation>
    </message>
    <message>
        <source>Exports sanitized account sync states and queue health (no passwords or emails).</source>
        <translation>Exporte l&apos;état anonymisé de la synchronisation des comptes et de la file d&apos;envoi (sans mots de passe ni e-mails).</translation>
    </message>
    <message>
        <source>Export Diagnostics…</source>
        <translation>Exporter le diagnostic…</translation>
    </message>
    <message>
        <source>Fennowick v%1 (Build %2)</source>
        <translation>Fennowick v%1 (build %2)</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Rien en attente</translation>
    </message>
    <message numerus="yes">
        <source>%n pending</source>
        <translation>
            <numerusform>%n en attente</numerusform>
            <numerusform>%n en attente</numerusform>
        </translation>
    </message>
    <message>
        <source>Checks your hosted release feed for updates.</source>
        <translation>Recherche les mises à jour dans votre flux de versions hébergé.</translation>
    </message>
    <message>
        <source>Export Diagnostics</source>
        <translation>Exporter le diagnostic</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Texte brut (*.txt)</translation>
    </message>
    <message>
        <source>Reading &amp; Alerts</source>
        <translation>Lecture &amp; alertes</translation>
    </message>
    <message>
        <source>A message queued on %1 could not be read back and will not be sent.</source>
        <translation>Un message mis en file d’attente le %1 n’a pas pu être relu et ne sera pas envoyé.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete the message that could not be read back</source>
        <translation>Supprimer le message qui n’a pas pu être relu</translation>
    </message>
</context>
<context>
    <name>kaplo::ReceptionRoutingBar</name>
    <message>
        <source>Route to Desk:</source>
        <translation>Acheminer vers le bureau&#xa0;:</translation>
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
    <name>kaplo::RoutingRulesTab</name>
    <message>
        <source>→ Filing Cabinet</source>
        <translation>→ Classeur</translation>
    </message>
    <message>
        <source>→ Deleted desk</source>
        <translation>→ Bureau supprimé</translation>
    </message>
    <message>
        <source>→ %1</source>
        <extracomment>the rule&apos;s target: %1 is a tray&apos;s name</extracomment>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>In Tray</source>
        <translation>Bac d&apos;arrivée</translation>
    </message>
    <message>
        <source>Automatic Routing Rules</source>
        <translation>Règles de tri automatique</translation>
    </message>
    <message>
        <source>Automatically route recurring senders (e.g. %1 or %2) straight out of Reception.</source>
        <translation>Triez automatiquement les expéditeurs récurrents (p. ex. %1 ou %2) dès la Réception.</translation>
    </message>
    <message>
        <source>Routing Rules</source>
        <translation>Règles de tri</translation>
    </message>
    <message>
        <source>Sender or @domain</source>
        <translation>Expéditeur ou @domaine</translation>
    </message>
    <message>
        <source>e.g. %1 or %2</source>
        <translation>p. ex. %1, %2</translation>
    </message>
    <message>
        <source>File to Cabinet</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Bac</translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation>Ajouter une règle</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Delete Rule</source>
        <translation>Supprimer la règle</translation>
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
        <source>At least one recipient is required.</source>
        <translation>Au moins un destinataire est requis.</translation>
    </message>
    <message>
        <source>Data arrived before the TLS handshake.</source>
        <translation>Des données sont arrivées avant la négociation TLS.</translation>
    </message>
    <message>
        <source>SMTP sign-in failed: %1</source>
        <translation>Échec de la connexion SMTP&#xa0;: %1</translation>
    </message>
    <message>
        <source>SMTP server rejected command (%1): %2</source>
        <translation>Le serveur SMTP a refusé une commande (%1)&#xa0;: %2</translation>
    </message>
    <message>
        <source>Unexpected SMTP response: %1</source>
        <translation>Réponse SMTP inattendue&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not connected to the outgoing SMTP server.</source>
        <translation>Pas de connexion au serveur SMTP sortant.</translation>
    </message>
    <message>
        <source>The message cannot be sent: %1</source>
        <translation>Le message ne peut pas être envoyé&#xa0;: %1</translation>
    </message>
    <message>
        <source>The message may have been sent, but the SMTP server did not confirm it: %1</source>
        <translation>Le message a peut-être été envoyé, mais le serveur SMTP ne l’a pas confirmé&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>kaplo::SettingsWindow</name>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Desks &amp; Team</source>
        <translation>Bureaux &amp; équipe</translation>
    </message>
    <message>
        <source>Workspaces &amp; Trays</source>
        <translation>Espaces de travail &amp; bacs</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Règles</translation>
    </message>
    <message>
        <source>Reading &amp; Alerts</source>
        <translation>Lecture &amp; alertes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
</context>
<context>
    <name>kaplo::SideScroller</name>
    <message>
        <source>Scroll back</source>
        <translation>Défiler vers l’arrière</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Défiler vers l’avant</translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarModel</name>
    <message>
        <source>Reception</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>My Desk</source>
        <translation>Mon bureau</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Vue d’ensemble</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ajouter un bac</translation>
    </message>
    <message>
        <source>Filing Cabinet</source>
        <translation>Classeur</translation>
    </message>
    <message>
        <source>Day &amp; Settings</source>
        <translation>Journée et réglages</translation>
    </message>
    <message>
        <source>End Day</source>
        <translation>Bilan de la journée</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Brouillons</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Boîtes aux lettres</translation>
    </message>
    <message>
        <source>expanded</source>
        <extracomment>read out after an account&apos;s name in the sidebar, whose folders show or not</extracomment>
        <translation>développé</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>réduit</translation>
    </message>
</context>
<context>
    <name>kaplo::SidebarView</name>
    <message>
        <source>Edit Tray…</source>
        <translation>Modifier le bac…</translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation>Supprimer le bac</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureEditor</name>
    <message>
        <source>Signature Name</source>
        <translation>Nom de la signature</translation>
    </message>
    <message>
        <source>e.g. Sales Desk Footer</source>
        <translation>p. ex. Pied de page Ventes</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Portée</translation>
    </message>
    <message>
        <source>Delete signature</source>
        <translation>Supprimer la signature</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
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
    <name>kaplo::SignaturePreviewCard</name>
    <message>
        <source>Kind regards,</source>
        <extracomment>the greeting above the signature in its preview</extracomment>
        <translation>Cordialement,</translation>
    </message>
    <message>
        <source>Live HTML Preview</source>
        <translation>Aperçu HTML en direct</translation>
    </message>
</context>
<context>
    <name>kaplo::SignatureStudioModel</name>
    <message>
        <source>Desk</source>
        <extracomment>the name shown for a desk that no longer exists</extracomment>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Fennowick Blue</source>
        <translation>Bleu Fennowick</translation>
    </message>
    <message>
        <source>Emerald</source>
        <translation>Émeraude</translation>
    </message>
    <message>
        <source>Royal Indigo</source>
        <translation>Indigo royal</translation>
    </message>
    <message>
        <source>Crimson</source>
        <translation>Cramoisi</translation>
    </message>
    <message>
        <source>Amber</source>
        <translation>Ambre</translation>
    </message>
    <message>
        <source>Ink Slate</source>
        <translation>Gris ardoise</translation>
    </message>
    <message>
        <source>%1 Footer</source>
        <translation>Pied de page %1</translation>
    </message>
    <message>
        <source>%1 Signature</source>
        <translation>Signature %1</translation>
    </message>
    <message>
        <source>%1 Default</source>
        <extracomment>%1 is a desk&apos;s name: the desk&apos;s default signature</extracomment>
        <translation>%1 – par défaut</translation>
    </message>
    <message>
        <source>Desk Default</source>
        <translation>Par défaut du bureau</translation>
    </message>
    <message>
        <source>Shared Email Signature · Admin-Managed</source>
        <translation>Signature e-mail partagée · Gérée par l&apos;administrateur</translation>
    </message>
    <message>
        <source>Attached to shared mailbox %1. Team members sending from this address automatically inherit this footer.</source>
        <translation>Associée à la boîte partagée %1. Les membres de l&apos;équipe qui envoient depuis cette adresse héritent automatiquement de ce pied de page.</translation>
    </message>
    <message>
        <source>Private Email Signature · Personal Control</source>
        <translation>Signature e-mail privée · Gérée par vous</translation>
    </message>
    <message>
        <source>Attached to private mailbox %1. Only you control and use this footer.</source>
        <translation>Associée à la boîte privée %1. Vous seul gérez et utilisez ce pied de page.</translation>
    </message>
    <message>
        <source>Shared Desk Default · Admin-Managed</source>
        <translation>Par défaut du bureau partagé · Géré par l&apos;administrateur</translation>
    </message>
    <message>
        <source>Private Desk Default · Personal Control</source>
        <translation>Par défaut du bureau privé · Géré par vous</translation>
    </message>
    <message>
        <source>Desk Default (%1)</source>
        <translation>Par défaut du bureau (%1)</translation>
    </message>
    <message>
        <source>Default footer for shared desk &quot;%1&quot;. Shared users inherit it unless a per-email signature overrides it.</source>
        <translation>Pied de page par défaut du bureau partagé «&#xa0;%1&#xa0;». Les membres en héritent, sauf si une signature propre à l&apos;adresse e-mail le remplace.</translation>
    </message>
    <message>
        <source>Default footer for &quot;%1&quot; when sending from accounts without their own per-email signature.</source>
        <translation>Pied de page par défaut pour «&#xa0;%1&#xa0;» lors des envois depuis des comptes sans signature propre.</translation>
    </message>
</context>
<context>
    <name>kaplo::SignaturesSettingsView</name>
    <message>
        <source>Admin-managed shared signature</source>
        <translation>Signature partagée gérée par l&apos;administrateur</translation>
    </message>
    <message>
        <source>Private signature</source>
        <translation>Signature privée</translation>
    </message>
    <message>
        <source>Accent Color</source>
        <translation>Couleur d&apos;accent</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Create a Desk or per-email signature</source>
        <translation>Créer une signature de bureau ou par adresse e-mail</translation>
    </message>
    <message>
        <source>New Signature</source>
        <translation>Nouvelle signature</translation>
    </message>
    <message>
        <source>No Signatures Yet</source>
        <translation>Aucune signature</translation>
    </message>
    <message>
        <source>Create a Desk default or per-email footer from 6 templates.</source>
        <translation>Créez un pied de page de bureau ou par adresse e-mail à partir de 6 modèles.</translation>
    </message>
    <message>
        <source>Signature Studio</source>
        <translation>Atelier de signatures</translation>
    </message>
    <message>
        <source>Select a signature on the left or create a new Desk or per-email footer from 6 built-in templates.</source>
        <translation>Sélectionnez une signature à gauche ou créez un pied de page de bureau ou par adresse e-mail à partir de 6 modèles intégrés.</translation>
    </message>
    <message>
        <source>Create Signature</source>
        <translation>Créer une signature</translation>
    </message>
    <message>
        <source>Desk Default Signatures</source>
        <translation>Signatures par défaut des bureaux</translation>
    </message>
    <message>
        <source>%1 Default</source>
        <translation>%1 – par défaut</translation>
    </message>
    <message>
        <source>Per Email Address (Overrides Desk)</source>
        <translation>Par adresse e-mail (remplace le bureau)</translation>
    </message>
    <message>
        <source>Desk Default: %1</source>
        <translation>Par défaut du bureau&#xa0;: %1</translation>
    </message>
    <message>
        <source>Email: %1</source>
        <translation>E-mail&#xa0;: %1</translation>
    </message>
    <message>
        <source>Desk Defaults</source>
        <translation>Par défaut des bureaux</translation>
    </message>
    <message>
        <source>Per Email Address</source>
        <translation>Par adresse e-mail</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Delete Signature?</source>
        <translation>Supprimer la signature&#x202f;?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Discard changes to &quot;%1&quot;?</source>
        <translation>Abandonner les modifications de «&#xa0;%1&#xa0;»&#x202f;?</translation>
    </message>
    <message>
        <source>Remove &quot;%1&quot;? Any accounts using it will fall back to the Desk default or no signature.</source>
        <translation>Supprimer «&#xa0;%1&#xa0;»&#x202f;? Les comptes qui l&apos;utilisent reprendront la signature par défaut du bureau ou aucune signature.</translation>
    </message>
</context>
<context>
    <name>kaplo::SingleInstance</name>
    <message>
        <source>its folder %1 is on a read-only disk.</source>
        <translation>le dossier %1 se trouve sur un disque en lecture seule.</translation>
    </message>
    <message>
        <source>Fennowick may not write to its folder %1.</source>
        <translation>Fennowick n’a pas le droit d’écrire dans son dossier %1.</translation>
    </message>
    <message>
        <source>its lock file %1 could not be written (%2).</source>
        <translation>le fichier de verrou %1 n’a pas pu être écrit (%2).</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>aucune raison indiquée</translation>
    </message>
    <message>
        <source>Fennowick is already running with this mail cache in another session. Quit it there first: two copies must not write to one cache.</source>
        <translation>Fennowick est déjà ouvert avec ce cache de courrier dans une autre session. Quittez-le d’abord&#xa0;: deux copies ne doivent pas écrire dans le même cache.</translation>
    </message>
</context>
<context>
    <name>kaplo::SmartDateFormatter</name>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>ddd</source>
        <extracomment>a weekday in the message list, as a QDateTime format: &quot;ddd&quot; is the short day name</extracomment>
        <translation>ddd</translation>
    </message>
    <message>
        <source>d MMM</source>
        <extracomment>a date in the message list, as a QDateTime format: &quot;d MMM&quot; is &quot;3 Mar&quot;</extracomment>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <extracomment>an older date in the message list, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2024&quot;
----------
the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
        <translation>d MMM yyyy</translation>
    </message>
</context>
<context>
    <name>kaplo::SocketTransportError</name>
    <message>
        <source>Connection failed: %1</source>
        <translation>Échec de la connexion&#xa0;: %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>Échec de la négociation TLS&#xa0;: %1</translation>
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
        <source>The server sent data before the TLS handshake.</source>
        <translation>Le serveur a envoyé des données avant la négociation TLS.</translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation>négociation TLS</translation>
    </message>
</context>
<context>
    <name>kaplo::StartupErrorView</name>
    <message>
        <source>Failed to initialize local database.</source>
        <translation>Impossible d’initialiser la base de données locale.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Unable to Open Mail Cache</source>
        <translation>Impossible d’ouvrir le cache du courrier</translation>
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
        <translation>Le dossier «&#xa0;%1&#xa0;» est introuvable.</translation>
    </message>
</context>
<context>
    <name>kaplo::SyncStatusLine</name>
    <message>
        <source>Synced just now</source>
        <translation>Synchronisé à l’instant</translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <extracomment>%1 is a time of day</extracomment>
        <translation>Synchronisé à %1</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Synchronisation…</translation>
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
    <name>kaplo::TeamOutbox</name>
    <message>
        <source>the desk “%1”</source>
        <translation>le bureau « %1 »</translation>
    </message>
    <message>
        <source>the workspace “%1”</source>
        <translation>l’espace de travail « %1 »</translation>
    </message>
    <message>
        <source>the tray “%1”</source>
        <translation>le bac « %1 »</translation>
    </message>
    <message>
        <source>the rule for “%1”</source>
        <translation>la règle pour « %1 »</translation>
    </message>
    <message>
        <source>the shared account %1</source>
        <translation>le compte partagé %1</translation>
    </message>
    <message>
        <source>the signature “%1”</source>
        <translation>la signature « %1 »</translation>
    </message>
    <message>
        <source>the status of a shared message</source>
        <translation>l’état d’un message partagé</translation>
    </message>
</context>
<context>
    <name>kaplo::TeamStatusLine</name>
    <message>
        <source>Team: signed out</source>
        <translation>Équipe : déconnecté</translation>
    </message>
    <message>
        <source>Team: connecting…</source>
        <translation>Équipe : connexion…</translation>
    </message>
    <message>
        <source>Team: connected</source>
        <translation>Équipe : connecté</translation>
    </message>
    <message>
        <source>Team server away</source>
        <translation>Serveur d’équipe injoignable</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n change(s) waiting</source>
        <extracomment>%1 is the team connection&apos;s state; %n the number of team changes the server has not had yet</extracomment>
        <translation>
            <numerusform>%1 · %n modification en attente</numerusform>
            <numerusform>%1 · %n modifications en attente</numerusform>
        </translation>
    </message>
    <message>
        <source>Changes to shared desks, trays, rules, accounts and signatures are kept on this computer until the team server has them.</source>
        <translation>Les modifications des bureaux, bacs, règles, comptes et signatures partagés restent sur cet ordinateur jusqu’à ce que le serveur d’équipe les ait.</translation>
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
    <name>kaplo::TemplatePicker</name>
    <message>
        <source>Template Style (6 Built-In)</source>
        <translation>Style de modèle (6 intégrés)</translation>
    </message>
</context>
<context>
    <name>kaplo::TrayDashboardCard</name>
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n élément</numerusform>
            <numerusform>%n éléments</numerusform>
        </translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message numerus="yes">
        <source>%n need(s) action</source>
        <translation>
            <numerusform>%n action requise</numerusform>
            <numerusform>%n actions requises</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en attente</numerusform>
            <numerusform>%n en attente</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::UndoToastBanner</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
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
        <translation>Échec du téléchargement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Invalid update feed URL.</source>
        <translation>Adresse du flux de mises à jour non valide.</translation>
    </message>
    <message>
        <source>Could not check for updates: The update feed address must be an https address.</source>
        <translation>Impossible de rechercher des mises à jour&#xa0;: l’adresse du flux de mises à jour doit être une adresse https.</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Impossible de rechercher des mises à jour&#xa0;: %1</translation>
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
    <name>kaplo::UpdateCheckerSheet</name>
    <message>
        <source>Fennowick Updates</source>
        <translation>Mises à jour de Fennowick</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Download &amp;&amp; Show in Folder</source>
        <translation>Télécharger &amp;&amp; afficher dans le dossier</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message>
        <source>Installed: v%1 (Build %2)</source>
        <translation>Installée&#xa0;: v%1 (build %2)</translation>
    </message>
    <message>
        <source>Version %1 (Build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Downloading installer…</source>
        <translation>Téléchargement du programme d’installation…</translation>
    </message>
    <message>
        <source>Checking release feed…</source>
        <translation>Recherche de nouvelles versions…</translation>
    </message>
    <message>
        <source>Download it from: %1</source>
        <translation>Téléchargez-la ici&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>kaplo::WebEngineSandbox</name>
    <message>
        <source>Fennowick is running as root, where the web engine that shows HTML mail does not run with its sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.</source>
        <translation>Fennowick s’exécute en tant que root&#xa0;: le moteur web qui affiche les courriels HTML ne peut alors pas fonctionner dans son bac à sable. Les courriels HTML sont affichés en texte brut. Lancez Fennowick avec votre propre compte utilisateur pour les voir tels qu’ils ont été envoyés.</translation>
    </message>
</context>
<context>
    <name>kaplo::WelcomeOnboardingDialog</name>
    <message>
        <source>Create a Team Workspace (Admin)</source>
        <translation>Créer un espace de travail d&apos;équipe (administrateur)</translation>
    </message>
    <message>
        <source>Join Existing Team with Invite Code</source>
        <translation>Rejoindre une équipe avec un code d&apos;invitation</translation>
    </message>
    <message>
        <source>Sign In to Team Workspace</source>
        <translation>Se connecter à l&apos;espace de travail d&apos;équipe</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Réinitialiser le mot de passe</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Create Team &amp; Continue</source>
        <translation>Créer l&apos;équipe et continuer</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Rejoindre l&apos;équipe</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Send Reset Code</source>
        <translation>Envoyer le code de réinitialisation</translation>
    </message>
    <message>
        <source>Reset &amp; Sign In</source>
        <translation>Réinitialiser et se connecter</translation>
    </message>
    <message>
        <source>Welcome to Fennowick</source>
        <translation>Bienvenue dans Fennowick</translation>
    </message>
    <message>
        <source>Use Solo</source>
        <translation>Utiliser seul</translation>
    </message>
    <message>
        <source>Personal computer setup</source>
        <translation>Configuration personnelle</translation>
    </message>
    <message>
        <source>Create Team</source>
        <translation>Créer une équipe</translation>
    </message>
    <message>
        <source>Start shared workspace</source>
        <translation>Travailler en équipe</translation>
    </message>
    <message>
        <source>Have an invite code</source>
        <translation>Avec un code d&apos;invitation</translation>
    </message>
    <message>
        <source>Trust This Server</source>
        <translation>Faire confiance à ce serveur</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Incoming mail lands at Reception. Route work to colour-coded Trays, defer with reminders, or file away until your Desk is clear.</source>
        <translation>Le courrier entrant arrive à la Réception. Répartissez le travail dans des bacs colorés, reportez-le avec un rappel ou classez-le jusqu&apos;à ce que votre bureau soit dégagé.</translation>
    </message>
    <message>
        <source>Connect your Zoho, Fastmail, iCloud, or any IMAP/SMTP inbox in seconds. Everything stays local in your system keyring and SQLite cache.</source>
        <translation>Connectez en quelques secondes votre boîte Zoho, Fastmail, iCloud ou toute boîte IMAP/SMTP. Tout reste en local, dans le trousseau de votre système et le cache SQLite.</translation>
    </message>
    <message>
        <source>Already have a Team account? Sign In</source>
        <translation>Vous avez déjà un compte d&apos;équipe&#x202f;? Se connecter</translation>
    </message>
    <message>
        <source>Connect Email Account…</source>
        <translation>Connecter un compte de messagerie…</translation>
    </message>
    <message>
        <source>Already registered? Sign In</source>
        <translation>Déjà inscrit&#x202f;? Se connecter</translation>
    </message>
    <message>
        <source>Work Email</source>
        <translation>E-mail professionnel</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Votre nom</translation>
    </message>
    <message>
        <source>Work Email (e.g. alex@company.com)</source>
        <translation>E-mail professionnel (p. ex. alex@entreprise.fr)</translation>
    </message>
    <message>
        <source>Password (8+ characters)</source>
        <translation>Mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Company / Team Name</source>
        <translation>Nom de l&apos;entreprise / de l&apos;équipe</translation>
    </message>
    <message>
        <source>Team Server URL</source>
        <translation>URL du serveur d&apos;équipe</translation>
    </message>
    <message>
        <source>6-digit Reset Code</source>
        <translation>Code à 6 chiffres</translation>
    </message>
    <message>
        <source>New Password (8+ chars)</source>
        <translation>Nouveau mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Skip for Now</source>
        <translation>Passer pour l&apos;instant</translation>
    </message>
    <message>
        <source>If an account exists for %1, a 6-digit code was sent.</source>
        <translation>Si un compte existe pour %1, un code à 6 chiffres a été envoyé.</translation>
    </message>
    <message>
        <source>This invite link names the team server %1, which you have not used before. Trust it only if your team told you to use it.</source>
        <translation>Ce lien d&apos;invitation désigne le serveur d&apos;équipe %1, que vous n&apos;avez encore jamais utilisé. Ne lui faites confiance que si votre équipe vous l&apos;a demandé.</translation>
    </message>
    <message>
        <source>%1 is not a team server you have used before. Send your team password there?</source>
        <translation>%1 n&apos;est pas un serveur d&apos;équipe que vous avez déjà utilisé. Y envoyer votre mot de passe d&apos;équipe&#x202f;?</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Mot de passe oublié&#x202f;?</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Retour à la connexion</translation>
    </message>
    <message>
        <source>This invite uses the team server %1.</source>
        <translation>Cette invitation utilise le serveur d&apos;équipe %1.</translation>
    </message>
    <message>
        <source>The invite link&apos;s server was ignored. Enter your team&apos;s server below.</source>
        <translation>Le serveur du lien d&apos;invitation a été ignoré. Saisissez ci-dessous le serveur de votre équipe.</translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation>Code d&apos;invitation</translation>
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
<context>
    <name>kaplo::WorkspacesAndTraysTab</name>
    <message>
        <source>Workspaces</source>
        <translation>Espaces de travail</translation>
    </message>
    <message>
        <source>Add Workspace</source>
        <translation>Ajouter un espace de travail</translation>
    </message>
    <message>
        <source>Add Tray</source>
        <translation>Ajouter un bac</translation>
    </message>
    <message>
        <source>Trays</source>
        <translation>Bacs</translation>
    </message>
    <message>
        <source>Trays on %1</source>
        <translation>Bacs de %1</translation>
    </message>
    <message>
        <source>Edit Workspace</source>
        <translation>Modifier l&apos;espace de travail</translation>
    </message>
    <message>
        <source>Delete Workspace</source>
        <translation>Supprimer l&apos;espace de travail</translation>
    </message>
    <message>
        <source>Edit Tray</source>
        <translation>Modifier le bac</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Intégré</translation>
    </message>
    <message>
        <source>Delete Tray</source>
        <translation>Supprimer le bac</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Save the window&apos;s first complete frame as a PNG file, then quit.</source>
        <translation>Enregistrer la première image complète de la fenêtre dans un fichier PNG, puis quitter.</translation>
    </message>
    <message>
        <source>file</source>
        <extracomment>the name of the value in --help: --first-frame &lt;file&gt;</extracomment>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Mail on a paper desk.</source>
        <translation>Le courrier sur un bureau de papier.</translation>
    </message>
    <message>
        <source>fennowick: links to open, mailto: links to write to</source>
        <translation>liens fennowick: à ouvrir, liens mailto: pour écrire</translation>
    </message>
    <message>
        <source>[link...]</source>
        <extracomment>how --help shows the positional arguments</extracomment>
        <translation>[lien...]</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Option inconnue «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
</context>
</TS>
