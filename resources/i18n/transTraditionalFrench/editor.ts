<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CodeEditor</name>
    <message>
        <source>Edit   (ctrl + e)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert   (ctrl + i)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace   (ctrl + r)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Instruction</name>
    <message>
        <source>Instruction</source>
        <translation>instruction</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>groupe</translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alias</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
