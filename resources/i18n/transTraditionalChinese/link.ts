<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Widget</name>
    <message>
        <source>DisConnect</source>
        <translation>斷開連接</translation>
    </message>
    <message>
        <source>Closed TCP</source>
        <translation>關閉TCP</translation>
    </message>
    <message>
        <source>%1 connection CLOSED</source>
        <translation>%1 連接已關閉</translation>
    </message>
    <message>
        <source>%1 connected OK</source>
        <translation>%1 連接成功</translation>
    </message>
    <message>
        <source>Thanks to use Kalovan</source>
        <translation>感謝使用 Kalovan</translation>
    </message>
    <message>
        <source>%1 connection FAIL</source>
        <translation>%1 連接失敗</translation>
    </message>
    <message>
        <source>You are not using USB line.
 The software use only a small number of features!</source>
        <translation>您沒有使用USB線。
 軟體只能使用少量功能！</translation>
    </message>
    <message>
        <source>Update Firmware,please.</source>
        <translation>請升級韌體。</translation>
    </message>
    <message>
        <source>Use 'Sync Kalovan' mode,please.</source>
        <translation>請使用「Sync Kalovan」模式。</translation>
    </message>
    <message>
        <source>Warning：</source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>no IP or no port!</source>
        <translation>沒有IP或埠！</translation>
    </message>
    <message>
        <source>Connected Server</source>
        <translation>已連接伺服器</translation>
    </message>
    <message>
        <source>Server not found</source>
        <translation>找不到伺服器</translation>
    </message>
    <message>
        <source>%1: NOT opened yet</source>
        <translation>%1：尚未開啟</translation>
    </message>
    <message>
        <source>%1: connection LOST</source>
        <translation>%1：連接已斷開</translation>
    </message>
    <message>
        <source>Setting failed.</source>
        <translation>設定失敗。</translation>
    </message>
    <message>
        <source>Failed to read configuration.</source>
        <translation>讀取配置失敗。</translation>
    </message>
    <message>
        <source>Failed to write configuration.</source>
        <translation>寫入配置失敗。</translation>
    </message>
    <message>
        <source>%1: Downloading ...</source>
        <translation>%1：正在下載……</translation>
    </message>
    <message>
        <source>%1: Terminal device not response</source>
        <translation>%1：終端裝置無回應</translation>
    </message>
    <message>
        <source>Can't read the data!</source>
        <translation>無法讀取資料！</translation>
    </message>
</context>
</TS>
