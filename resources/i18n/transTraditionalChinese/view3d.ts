<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Widget</name>
    <message>
        <source>Try other panel.</source>
        <translation>請嘗試其他面板。</translation>
    </message>
    <message>
        <source>The 3D view could not be loaded: %1</source>
        <translation>無法載入 3D 視圖：%1</translation>
    </message>
</context>
<context>
    <name>widget3d</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Because the computer system can not achieve accurate microsecond timing.</source>
        <translation>因為電腦系統無法實現精確的微秒級計時，</translation>
    </message>
    <message>
        <source>So if the speed is inaccurate, please try to modify the base here.</source>
        <translation>所以如果速度不準確，請嘗試在此修改基數。</translation>
    </message>
</context>
</TS>
