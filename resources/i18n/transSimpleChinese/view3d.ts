<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Widget</name>
    <message>
        <source>Try other panel.</source>
        <translation>请尝试其他面板。</translation>
    </message>
    <message>
        <source>The 3D view could not be loaded: %1</source>
        <translation>无法加载 3D 视图：%1</translation>
    </message>
</context>
<context>
    <name>widget3d</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Because the computer system can not achieve accurate microsecond timing.</source>
        <translation>因为计算机系统无法实现精确的微秒级计时，</translation>
    </message>
    <message>
        <source>So if the speed is inaccurate, please try to modify the base here.</source>
        <translation>所以如果速度不准确，请尝试在此修改基数。</translation>
    </message>
</context>
</TS>
