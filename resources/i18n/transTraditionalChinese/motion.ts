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
    <message>
        <source>Group %1, line %2: the number %3 has more than four digits; the board cannot keep it.</source>
        <translation>動作組 %1，第 %2 行：數字 %3 超過四位，控制板無法保存。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the channel %3 is above 99; the board cannot keep it.</source>
        <translation>動作組 %1，第 %2 行：通道 %3 大於 99，控制板無法保存。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board cannot keep the character &quot;%3&quot;.</source>
        <translation>動作組 %1，第 %2 行：控制板無法保存字元「%3」。</translation>
    </message>
    <message>
        <source>The group list is empty: there is nothing to download.</source>
        <translation>動作組列表為空：沒有可下載的內容。</translation>
    </message>
    <message>
        <source>Group %1, line %2: the board would give this line back as &quot;%3&quot;; it cannot keep it as written.</source>
        <translation>動作組 %1，第 %2 行：控制板讀回時會變成「%3」，無法按原樣保存。</translation>
    </message>
    <message>
        <source>Export failed: the alias of group %1 holds a character (%2) that an action-group file cannot hold; nothing was written.</source>
        <translation>匯出失敗：動作組 %1 的別名含有動作組檔案無法保存的字元（%2），未寫入任何內容。</translation>
    </message>
    <message>
        <source>Export failed: group %1, line %2 holds a character (%3) that an action-group file cannot hold; nothing was written.</source>
        <translation>匯出失敗：動作組 %1 第 %2 行含有動作組檔案無法保存的字元（%3），未寫入任何內容。</translation>
    </message>
    <message>
        <source>Import refused: the file is larger than 255 action groups can need; no group was changed.</source>
        <translation>匯入被拒絕：檔案大於 255 個動作組所需的大小，未更改任何動作組。</translation>
    </message>
    <message>
        <source>Import refused: group %1 in the file is longer than an action group can be; no group was changed.</source>
        <translation>匯入被拒絕：檔案中的動作組 %1 超過了動作組的最大長度，未更改任何動作組。</translation>
    </message>
    <message>
        <source>Read stopped at group %1: the board's answer is not action-group data.</source>
        <translation>讀取在動作組 %1 處停止：控制板的回應不是動作組資料。</translation>
    </message>
    <message>
        <source>The board's answer is not a group list.</source>
        <translation>控制板的回應不是動作組列表。</translation>
    </message>
</context>
</TS>
