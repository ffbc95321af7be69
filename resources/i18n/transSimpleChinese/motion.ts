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
    <message>
        <source>Export failed: the alias of group %1 holds a character (%2) that an action-group file cannot hold; nothing was written.</source>
        <translation>导出失败：动作组 %1 的别名含有动作组文件无法保存的字符（%2），未写入任何内容。</translation>
    </message>
    <message>
        <source>Export failed: group %1, line %2 holds a character (%3) that an action-group file cannot hold; nothing was written.</source>
        <translation>导出失败：动作组 %1 第 %2 行含有动作组文件无法保存的字符（%3），未写入任何内容。</translation>
    </message>
    <message>
        <source>Import refused: the file is larger than 255 action groups can need; no group was changed.</source>
        <translation>导入被拒绝：文件大于 255 个动作组所需的大小，未更改任何动作组。</translation>
    </message>
    <message>
        <source>Import refused: group %1 in the file is longer than an action group can be; no group was changed.</source>
        <translation>导入被拒绝：文件中的动作组 %1 超过了动作组的最大长度，未更改任何动作组。</translation>
    </message>
    <message>
        <source>Read stopped at group %1: the board's answer is not action-group data.</source>
        <translation>读取在动作组 %1 处停止：控制板的应答不是动作组数据。</translation>
    </message>
    <message>
        <source>The board's answer is not a group list.</source>
        <translation>控制板的应答不是动作组列表。</translation>
    </message>
</context>
</TS>
