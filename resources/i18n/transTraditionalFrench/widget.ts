<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Widget</name>
    <message>
        <source>Setting</source>
        <translation>paramètre</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>panneau</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>aide</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>logiciel</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>matériel</translation>
    </message>
    <message>
        <source>Modbus conversion</source>
        <translation>Conversion Modbus</translation>
    </message>
    <message>
        <source>Wireless controller</source>
        <translation>Contrôleur sans fil</translation>
    </message>
    <message>
        <source>Save Panel</source>
        <translation>Enregistrer le panneau</translation>
    </message>
    <message>
        <source>Load Panel</source>
        <translation>Charger le panneau</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>Vérifier les mises à jour</translation>
    </message>
    <message>
        <source>Change Log</source>
        <translation>Journal des modifications</translation>
    </message>
    <message>
        <source>About</source>
        <translation>à propos</translation>
    </message>
    <message>
        <source>Auto Refresh</source>
        <translation>Balayage automatique des ports série</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>importer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>exporter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>arrêter</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Circulation</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Action Groups</source>
        <translation>Groupes d'actions</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>System Info</source>
        <translation>Informations sur le système</translation>
    </message>
    <message>
        <source>All Channel:</source>
        <translation>Tous les canaux:</translation>
    </message>
    <message>
        <source>Instruction Sender</source>
        <translation>Expéditeur de l'instruction</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>groupe</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>instruction</translation>
    </message>
    <message>
        <source>System Initialized</source>
        <translation>Système initialisé</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>message</translation>
    </message>
    <message>
        <source>Found a new version.</source>
        <translation>Une nouvelle version a été trouvée.</translation>
    </message>
    <message>
        <source>Already the latest version.</source>
        <translation>Déjà la dernière version.</translation>
    </message>
    <message>
        <source>The update check failed: %1</source>
        <translation>La vérification des mises à jour a échoué : %1</translation>
    </message>
    <message>
        <source>the update server did not answer in time.</source>
        <translation>le serveur de mises à jour n'a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The program could not be restarted.</source>
        <translation>Le programme n'a pas pu être redémarré.</translation>
    </message>
</context>
<context>
    <name>choose</name>
    <message>
        <source>choose board -- Zembrix</source>
        <translation>choisir la carte -- Zembrix</translation>
    </message>
</context>
</TS>
