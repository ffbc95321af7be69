<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Servo</name>
    <message>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Message:</source>
        <translation>訊息：</translation>
    </message>
    <message>
        <source>Save Success.</source>
        <translation>儲存成功。</translation>
    </message>
    <message>
        <source>Save failed: the settings file %1 could not be written.</source>
        <translation>儲存失敗：無法寫入設定檔 %1。</translation>
    </message>
</context>
</TS>
