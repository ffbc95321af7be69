<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Widget</name>
    <message>
        <source>Try other panel.</source>
        <translation>Essayez un autre panneau.</translation>
    </message>
    <message>
        <source>The 3D view could not be loaded: %1</source>
        <translation>La vue 3D n&apos;a pas pu être chargée : %1</translation>
    </message>
</context>
<context>
    <name>widget3d</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Because the computer system can not achieve accurate microsecond timing.</source>
        <translation>Le système de l&apos;ordinateur ne peut pas mesurer le temps à la microseconde près.</translation>
    </message>
    <message>
        <source>So if the speed is inaccurate, please try to modify the base here.</source>
        <translation>Si la vitesse est inexacte, essayez de modifier la base ici.</translation>
    </message>
</context>
</TS>
