<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
    <message>
        <source>File</source>
        <translation>Classer</translation>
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
    <name>kaplo::CorrespondenceListView</name>
    <message>
        <source>Correspondence</source>
        <translation>Correspondance</translation>
    </message>
</context>
<context>
    <name>kaplo::CorrespondenceRow</name>
    <message>
        <source>unread</source>
        <extracomment>read out after a message&apos;s sender, subject and date</extracomment>
        <translation>non lu</translation>
    </message>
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
    <name>kaplo::KaploApp</name>
    <message>
        <source>Fennowick</source>
        <translation>Fennowick</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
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
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
</context>
<context>
    <name>kaplo::KaploMenuCommands</name>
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
    <message numerus="yes">
        <source>This account has no Trash folder. %n message(s) will be deleted from the server for good.</source>
        <translation>
            <numerusform>Ce compte n’a pas de corbeille. %n message sera définitivement supprimé du serveur.</numerusform>
            <numerusform>Ce compte n’a pas de corbeille. %n messages seront définitivement supprimés du serveur.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kaplo::MainWindowToolbar</name>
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
        <source>No Drafts</source>
        <translation>Aucun brouillon</translation>
    </message>
    <message>
        <source>Untitled Draft</source>
        <translation>Brouillon sans titre</translation>
    </message>
</context>
<context>
    <name>kaplo::MessageListHeader</name>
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
    <message numerus="yes">
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n élément</numerusform>
            <numerusform>%n éléments</numerusform>
        </translation>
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
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Déplacer vers un dossier</translation>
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
        <source>File to Cabinet</source>
        <translation>Classer</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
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
