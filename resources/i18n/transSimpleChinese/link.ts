<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Widget</name>
    <message>
        <source>DisConnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Closed TCP</source>
        <translation>关闭TCP</translation>
    </message>
    <message>
        <source>%1 connection CLOSED</source>
        <translation>%1 连接已关闭</translation>
    </message>
    <message>
        <source>%1 connected OK</source>
        <translation>%1 连接成功</translation>
    </message>
    <message>
        <source>Thanks to use Kalovan</source>
        <translation>感谢使用 Kalovan</translation>
    </message>
    <message>
        <source>%1 connection FAIL</source>
        <translation>%1 连接失败</translation>
    </message>
    <message>
        <source>You are not using USB line.
 The software use only a small number of features!</source>
        <translation>您没有使用USB线。
 软件只能使用少量功能！</translation>
    </message>
    <message>
        <source>Update Firmware,please.</source>
        <translation>请升级固件。</translation>
    </message>
    <message>
        <source>Use 'Sync Kalovan' mode,please.</source>
        <translation>请使用“Sync Kalovan”模式。</translation>
    </message>
    <message>
        <source>Warning：</source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>no IP or no port!</source>
        <translation>没有IP或端口！</translation>
    </message>
    <message>
        <source>Connected Server</source>
        <translation>已连接服务器</translation>
    </message>
    <message>
        <source>Server not found</source>
        <translation>找不到服务器</translation>
    </message>
    <message>
        <source>%1: NOT opened yet</source>
        <translation>%1：尚未打开</translation>
    </message>
    <message>
        <source>%1: connection LOST</source>
        <translation>%1：连接已断开</translation>
    </message>
    <message>
        <source>Setting failed.</source>
        <translation>设置失败。</translation>
    </message>
    <message>
        <source>Failed to read configuration.</source>
        <translation>读取配置失败。</translation>
    </message>
    <message>
        <source>Failed to write configuration.</source>
        <translation>写入配置失败。</translation>
    </message>
    <message>
        <source>%1: Downloading ...</source>
        <translation>%1：正在下载……</translation>
    </message>
    <message>
        <source>%1: Terminal device not response</source>
        <translation>%1：终端设备无响应</translation>
    </message>
    <message>
        <source>Can't read the data!</source>
        <translation>无法读取数据！</translation>
    </message>
</context>
</TS>
