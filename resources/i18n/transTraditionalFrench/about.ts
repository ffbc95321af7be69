<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Dialog</name>
</context>
<context>
    <name>changelog</name>
    <message>
        <source>Change Log</source>
        <translation>Journal des modifications</translation>
    </message>
</context>
</TS>
