<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Widget</name>
    <message>
        <source>One of &quot;Speed&quot; or &quot;Delay&quot; must be greater than 0.</source>
        <translation>La « Vitesse » ou le « Délai » doit être supérieur à 0.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error operation, please try to modify the instructions!</source>
        <translation>Opération erronée, veuillez modifier les instructions !</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Text Files(*.xml)</source>
        <translation>Fichiers texte(*.xml)</translation>
    </message>
    <message>
        <source>Export failed: the file %1 could not be written.</source>
        <translation>Échec de l'exportation : le fichier %1 n'a pas pu être écrit.</translation>
    </message>
    <message>
        <source>File content is not valid !</source>
        <translation>Le contenu du fichier n'est pas valide !</translation>
    </message>
    <message>
        <source>Group %1, line %2: the number %3 has more than four digits; the board cannot keep it.</source>
        <translation>Groupe %1, ligne %2 : le nombre %3 a plus de quatre chiffres ; la carte ne peut pas le conserver.</translation>
    </message>
    <message>
        <source>Group %1, line %2: the channel %3 is above 99; the board cannot keep it.</source>
        <translation>Groupe %1, ligne %2 : le canal %3 est supérieur à 99 ; la carte ne peut pas le conserver.</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board cannot keep the character &quot;%3&quot;.</source>
        <translation>Groupe %1, ligne %2 : la carte ne peut pas conserver le caractère « %3 ».</translation>
    </message>
    <message>
        <source>The group list is empty: there is nothing to download.</source>
        <translation>La liste des groupes est vide : il n'y a rien à télécharger.</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board would give this line back as &quot;%3&quot;; it cannot keep it as written.</source>
        <translation>Groupe %1, ligne %2 : la carte rendrait cette ligne sous la forme « %3 » ; elle ne peut pas la conserver telle qu'elle est écrite.</translation>
    </message>
    <message>
        <source>Export failed: the alias of group %1 holds a character (%2) that an action-group file cannot hold; nothing was written.</source>
        <translation>Échec de l'exportation : l'alias du groupe %1 contient un caractère (%2) qu'un fichier de groupes d'actions ne peut pas contenir ; rien n'a été écrit.</translation>
    </message>
    <message>
        <source>Export failed: group %1, line %2 holds a character (%3) that an action-group file cannot hold; nothing was written.</source>
        <translation>Échec de l'exportation : le groupe %1, ligne %2, contient un caractère (%3) qu'un fichier de groupes d'actions ne peut pas contenir ; rien n'a été écrit.</translation>
    </message>
    <message>
        <source>Import refused: the file is larger than 255 action groups can need; no group was changed.</source>
        <translation>Importation refusée : le fichier dépasse ce dont 255 groupes d'actions peuvent avoir besoin ; aucun groupe n'a été modifié.</translation>
    </message>
    <message>
        <source>Import refused: group %1 in the file is longer than an action group can be; no group was changed.</source>
        <translation>Importation refusée : le groupe %1 du fichier est plus long qu'un groupe d'actions ne peut l'être ; aucun groupe n'a été modifié.</translation>
    </message>
    <message>
        <source>Read stopped at group %1: the board's answer is not action-group data.</source>
        <translation>Lecture arrêtée au groupe %1 : la réponse de la carte ne correspond pas à des données de groupe d'actions.</translation>
    </message>
    <message>
        <source>The board's answer is not a group list.</source>
        <translation>La réponse de la carte n'est pas une liste de groupes.</translation>
    </message>
</context>
</TS>
