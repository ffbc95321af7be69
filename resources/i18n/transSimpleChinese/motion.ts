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
    <message>
        <source>Group %1, line %2: the number %3 has more than four digits; the board cannot keep it.</source>
        <translation>动作组 %1，第 %2 行：数字 %3 超过四位，控制板无法保存。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the channel %3 is above 99; the board cannot keep it.</source>
        <translation>动作组 %1，第 %2 行：通道 %3 大于 99，控制板无法保存。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board cannot keep the character &quot;%3&quot;.</source>
        <translation>动作组 %1，第 %2 行：控制板无法保存字符“%3”。</translation>
    </message>
    <message>
        <source>The group list is empty: there is nothing to download.</source>
        <translation>动作组列表为空：没有可下载的内容。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board would give this line back as &quot;%3&quot;; it cannot keep it as written.</source>
        <translation>动作组 %1，第 %2 行：控制板读回时会变成“%3”，无法按原样保存。</translation>
    </message>
</context>
</TS>
