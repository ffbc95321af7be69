<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Widget</name>
    <message>
        <source>Setting</source>
        <translation>設置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>幫助</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>軟體</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>硬體</translation>
    </message>
    <message>
        <source>Wireless controller</source>
        <translation>無綫手柄設置</translation>
    </message>
    <message>
        <source>Save Panel</source>
        <translation>保存界面</translation>
    </message>
    <message>
        <source>Load Panel</source>
        <translation>載入界面</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>檢測更新</translation>
    </message>
    <message>
        <source>Change Log</source>
        <translation>更新日誌</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Auto Refresh</source>
        <translation>自動掃描串口</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>打開端口</translation>
    </message>
    <message>
        <source>Net Connect</source>
        <translation>鏈接TCP</translation>
    </message>
    <message>
        <source>ONLINE</source>
        <translation>聯機模式</translation>
    </message>
    <message>
        <source>Speed(ms)</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Delay(ms)</source>
        <translation>延遲</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>導入</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>導出</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>循環</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>讀取</translation>
    </message>
    <message>
        <source>Action Groups</source>
        <translation>動作組</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>擦寫</translation>
    </message>
    <message>
        <source>System Info</source>
        <translation>系統信息</translation>
    </message>
    <message>
        <source>All Channel:</source>
        <translation>所有通道:</translation>
    </message>
    <message>
        <source>Instruction Sender</source>
        <translation>指令信息</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>別名</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>System Initialized</source>
        <translation>系統初始化完成</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Found a new version.</source>
        <translation>發現新版本！</translation>
    </message>
    <message>
        <source>Already the latest version.</source>
        <translation>已是最新版本！</translation>
    </message>
    <message>
        <source>The update check failed: %1</source>
        <translation>檢測更新失敗：%1</translation>
    </message>
    <message>
        <source>the update server did not answer in time.</source>
        <translation>更新伺服器沒有及時回應。</translation>
    </message>
    <message>
        <source>The program could not be restarted.</source>
        <translation>程式無法重新啟動。</translation>
    </message>
</context>
<context>
    <name>choose</name>
    <message>
        <source>choose board -- Zembrix</source>
        <translation>選擇主板 -- Zembrix</translation>
    </message>
</context>
</TS>
