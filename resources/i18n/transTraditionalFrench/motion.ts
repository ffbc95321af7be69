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
</context>
</TS>
