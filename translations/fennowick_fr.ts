<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
        <translation>Code d&apos;invitation (QW-XXXX-XXXX-XXXX)</translation>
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
        <source>Admin managed</source>
        <translation>Géré par l&apos;administrateur</translation>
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
</context>
<context>
    <name>kaplo::NamedItemSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <extracomment>the date before a time in the reader&apos;s header, as a QDateTime format: &quot;d MMM yyyy&quot; is &quot;3 Mar 2026&quot;</extracomment>
        <translation>d MMM yyyy</translation>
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
        <source>Invite Code (QW-XXXX-XXXX-XXXX)</source>
        <translation>Code d&apos;invitation (QW-XXXX-XXXX-XXXX)</translation>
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
