<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Widget</name>
    <message>
        <source>One of &quot;Speed&quot; or &quot;Delay&quot; must be greater than 0.</source>
        <translation>「速度」或「延遲」必須有一個大於 0。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Error operation, please try to modify the instructions!</source>
        <translation>操作錯誤，請嘗試修改指令！</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>共 %1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>儲存檔案</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Text Files(*.xml)</source>
        <translation>文字檔案(*.xml)</translation>
    </message>
    <message>
        <source>Export failed: the file %1 could not be written.</source>
        <translation>匯出失敗：無法寫入檔案 %1。</translation>
    </message>
    <message>
        <source>File content is not valid !</source>
        <translation>檔案內容無效！</translation>
    </message>
</context>
</TS>
