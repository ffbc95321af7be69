<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Servo</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>vitesse</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Message:</source>
        <translation>Message :</translation>
    </message>
    <message>
        <source>Save Success.</source>
        <translation>Enregistrement réussi.</translation>
    </message>
    <message>
        <source>Save failed: the settings file %1 could not be written.</source>
        <translation>Échec de l'enregistrement : le fichier de réglages %1 n'a pas pu être écrit.</translation>
    </message>
</context>
</TS>
