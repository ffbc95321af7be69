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
</context>
</TS>
