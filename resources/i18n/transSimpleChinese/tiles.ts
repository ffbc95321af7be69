<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Servo</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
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
        <translation>消息：</translation>
    </message>
    <message>
        <source>Save Success.</source>
        <translation>保存成功。</translation>
    </message>
    <message>
        <source>Save failed: the settings file %1 could not be written.</source>
        <translation>保存失败：无法写入设置文件 %1。</translation>
    </message>
</context>
</TS>
