<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Widget</name>
    <message>
        <source>DisConnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Closed TCP</source>
        <translation>Fermer TCP</translation>
    </message>
    <message>
        <source>%1 connection CLOSED</source>
        <translation>%1 connexion FERMÉE</translation>
    </message>
    <message>
        <source>%1 connected OK</source>
        <translation>%1 connecté</translation>
    </message>
    <message>
        <source>Thanks to use Kalovan</source>
        <translation>Merci d'utiliser Kalovan</translation>
    </message>
    <message>
        <source>%1 connection FAIL</source>
        <translation>%1 échec de la connexion</translation>
    </message>
    <message>
        <source>You are not using USB line.
 The software use only a small number of features!</source>
        <translation>Vous n'utilisez pas de câble USB.
 Seule une petite partie des fonctions est disponible !</translation>
    </message>
    <message>
        <source>Update Firmware,please.</source>
        <translation>Veuillez mettre à jour le micrologiciel.</translation>
    </message>
    <message>
        <source>Use 'Sync Kalovan' mode,please.</source>
        <translation>Veuillez utiliser le mode « Sync Kalovan ».</translation>
    </message>
    <message>
        <source>Warning：</source>
        <translation>Avertissement：</translation>
    </message>
    <message>
        <source>no IP or no port!</source>
        <translation>Adresse IP ou port manquant !</translation>
    </message>
    <message>
        <source>Connected Server</source>
        <translation>Serveur connecté</translation>
    </message>
    <message>
        <source>Server not found</source>
        <translation>Serveur introuvable</translation>
    </message>
    <message>
        <source>%1: NOT opened yet</source>
        <translation>%1 : pas encore ouvert</translation>
    </message>
    <message>
        <source>%1: connection LOST</source>
        <translation>%1 : connexion PERDUE</translation>
    </message>
    <message>
        <source>Setting failed.</source>
        <translation>Échec du réglage.</translation>
    </message>
    <message>
        <source>Failed to read configuration.</source>
        <translation>Échec de la lecture de la configuration.</translation>
    </message>
    <message>
        <source>Failed to write configuration.</source>
        <translation>Échec de l'écriture de la configuration.</translation>
    </message>
    <message>
        <source>%1: Downloading ...</source>
        <translation>%1 : téléchargement en cours...</translation>
    </message>
    <message>
        <source>%1: Terminal device not response</source>
        <translation>%1 : l'appareil ne répond pas</translation>
    </message>
    <message>
        <source>Can't read the data!</source>
        <translation>Impossible de lire les données !</translation>
    </message>
</context>
</TS>
