<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>async_zembrix_conversion_modbus</name>
    <message>
        <source>conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>modbus address:</source>
        <translation>modbus地址:</translation>
    </message>
    <message>
        <source>to modbus</source>
        <translation>轉換至modbus協議</translation>
    </message>
    <message>
        <source>delimiter:</source>
        <translation>分隔符:</translation>
    </message>
    <message>
        <source>Include 0x Prefix</source>
        <translation>以0x0開頭</translation>
    </message>
    <message>
        <source>null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Format Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input data format is incorrect. Please check the format!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
