#!/usr/bin/env python3
"""Writes the shell's translation sources: resources/i18n/<catalog>/widget.ts
(contexts "Widget" and "choose") and resources/i18n/<catalog>/about.ts
(contexts "Dialog" and "changelog") for the three catalogs.

Run it after changing an entry:
    python3 tools/gen_shell_ts.py [--out DIR]
"""
import genkit

# (source, Simplified Chinese, Traditional Chinese, French); None: no entry,
# the English text shows.
WIDGET = [
    # Menus
    ('Setting', '设置', '設置', 'paramètre'),
    ('Panel', None, None, 'panneau'),          # the menu and the Panel box
    ('Help', '帮助', '幫助', 'aide'),
    ('Language', '语言', '語言', None),
    # Actions
    ('Software', '软件', '軟體', 'logiciel'),
    ('Hardware', '硬件', '硬體', 'matériel'),
    ('Modbus conversion', None, None, 'Conversion Modbus'),
    ('Wireless controller', '无线手柄设置', '無綫手柄設置', 'Contrôleur sans fil'),
    ('Save Panel', '保存界面', '保存界面', 'Enregistrer le panneau'),
    ('Load Panel', '载入界面', '載入界面', 'Charger le panneau'),
    ('Check Update', '检测更新', '檢測更新', 'Vérifier les mises à jour'),
    ('Change Log', '更新日志', '更新日誌', 'Journal des modifications'),
    ('About', '关于', '關於', 'à propos'),
    # Interface box
    ('COM', '串口', '端口', None),
    ('Auto Refresh', '自动扫描串口', '自動掃描串口', 'Balayage automatique des ports série'),
    ('Connect', '打开串口', '打開端口', None),
    ('Net Connect', '链接TCP', '鏈接TCP', None),
    # ONLINE box
    ('ONLINE', '联机模式', '聯機模式', None),
    ('Speed(ms)', '速度(ms)', '速度', None),
    ('Delay(ms)', '延迟(ms)', '延遲', None),
    ('Add', '添加', '添加', 'Ajouter'),
    ('Delete', '删除', '刪除', 'Supprimer'),
    ('Import', '导入', '導入', 'importer'),
    ('Clear', '清除', '清除', 'Clair'),        # both Clear buttons
    ('Export', '导出', '導出', 'exporter'),
    ('Stop', '停止', '停止', 'arrêter'),
    ('Run', '运行', '運行', 'Exécuter'),
    ('Loop', '循环', '循環', 'Circulation'),
    ('Read', '读取', '讀取', 'Lire'),
    ('Action Groups', '动作组', '動作組', "Groupes d'actions"),
    ('Download', '下载', '下載', 'Télécharger'),
    ('Erase', '擦除', '擦寫', 'Effacer'),
    # System Info, Panel and Instruction Sender boxes
    ('System Info', '系统信息', '系統信息', 'Informations sur le système'),
    ('All Channel:', '所有通道:', '所有通道:', 'Tous les canaux:'),
    ('Instruction Sender', '指令信息', '指令信息', "Expéditeur de l'instruction"),
    ('Group', None, None, 'groupe'),
    ('Alias', '别名', '別名', None),
    ('Instruction', '指令', '指令', 'instruction'),
    # Messages of the shell's own code
    ('System Initialized', '系统初始化完成', '系統初始化完成', 'Système initialisé'),
    ('Message', '信息', '資訊', 'message'),
    ('Found a new version.', '发现新版本！', '發現新版本！', 'Une nouvelle version a été trouvée.'),
    ('Already the latest version.', '已是最新版本！', '已是最新版本！', 'Déjà la dernière version.'),
    ('The update check failed: %1', '检测更新失败：%1', '檢測更新失敗：%1',
     'La vérification des mises à jour a échoué : %1'),
    ('the update server did not answer in time.', '更新服务器没有及时响应。', '更新伺服器沒有及時回應。',
     "le serveur de mises à jour n'a pas répondu à temps."),
    ('The program could not be restarted.', '程序无法重新启动。', '程式無法重新啟動。',
     "Le programme n'a pas pu être redémarré."),
]

CHOOSE = [
    ('choose board -- Zembrix', '选择主板 -- Zembrix', '選擇主板 -- Zembrix', 'choisir la carte -- Zembrix'),
]

DIALOG = [
    ('About', '关于', '關於', None),
]

CHANGELOG = [
    ('Change Log', '更新日志', '更新日誌', 'Journal des modifications'),
    ('Close', '关闭', '關閉', None),
]


def context(name, rows, column, extra=()):
    """A context of the rows translated in `column` (the others have no
    entry), then the extra (source, translation) pairs."""
    return name, [(r[0], r[column]) for r in rows if r[column] is not None] + list(extra)


def main():
    root = genkit.output_root(__doc__)
    for column, (catalog, language) in enumerate(genkit.CATALOGS, start=1):
        folder = f'resources/i18n/{catalog}'
        # The action-group numbers must read as themselves in every language;
        # the Simplified Chinese catalog states so for 1 to 254.
        numbers = [(str(i), str(i)) for i in range(1, 255)] if catalog == 'transSimpleChinese' else []
        widget = genkit.ts_text(language, [context('Widget', WIDGET, column, numbers),
                                           context('choose', CHOOSE, column)])
        about = genkit.ts_text(language, [context('Dialog', DIALOG, column), context('changelog', CHANGELOG, column)])
        genkit.write_xml(root, f'{folder}/widget.ts', widget, __file__)
        genkit.write_xml(root, f'{folder}/about.ts', about, __file__)


if __name__ == '__main__':
    main()
