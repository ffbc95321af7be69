<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Widget</name>
    <message>
        <source>One of &quot;Speed&quot; or &quot;Delay&quot; must be greater than 0.</source>
        <translation>“速度”或“延迟”必须有一个大于 0。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error operation, please try to modify the instructions!</source>
        <translation>操作错误，请尝试修改指令！</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>共 %1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Text Files(*.xml)</source>
        <translation>文本文件(*.xml)</translation>
    </message>
    <message>
        <source>Export failed: the file %1 could not be written.</source>
        <translation>导出失败：无法写入文件 %1。</translation>
    </message>
    <message>
        <source>File content is not valid !</source>
        <translation>文件内容无效！</translation>
    </message>
</context>
</TS>
