// The Language menu and the restart, the main window's texts in each of the
// built catalogs, and the action groups' refusal messages in each of them.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "restart.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "ui_choose.h"
#include "widget.h"

using testkit::IsolatedHome;

namespace {

// The text a widget of the main window shows: a box's or menu's title, a
// button's, label's, action's or line edit's text.
QString shownText(Widget &w, const QString &name)
{
    // findChild returns null when no object has this name; each qobject_cast of null is null too,
    // so a missing name falls through to the placeholder text and fails the comparison readably
    // instead of crashing.
    QObject *object = w.findChild<QObject *>(name);
    // A menu and a group box show a title rather than a text, so they are asked for title();
    // QAbstractButton covers push buttons and check boxes alike.
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    if (auto *box = qobject_cast<QGroupBox *>(object))
        return box->title();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    // The name goes into the placeholder so the failure message says which widget was not found.
    return QStringLiteral("<no text widget %1>").arg(name);
}

using TextTable = QList<QPair<QString, QString>>;

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows its namesake
// runs once each.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, and again before each data row, so the setup
    // below is redone for every row.
    void init();

    void languageChoiceIsStoredAndRestarts_data();
    void languageChoiceIsStoredAndRestarts();
    void settingsReachTheFileBeforeTheNewInstanceStarts();
    void failedRestartWarnsAndKeepsRunning();
    void secondChoiceDuringTheWaitStartsNoSecondInstance();

    void mainWindowTexts_data();
    void mainWindowTexts();
    void groupNumbersReadAsThemselves_data();
    void groupNumbersReadAsThemselves();
    void chooserTexts_data();
    void chooserTexts();
    void actionGroupRefusalsAreTranslated_data();
    void actionGroupRefusalsAreTranslated();
};

void TestLanguage::init()
{
    testkit::failOnConnectWarnings();
}

// Each row pairs the action triggered with the exact value it must leave in the Translate setting;
// English leaves an empty string rather than removing the key.
void TestLanguage::languageChoiceIsStoredAndRestarts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stored");
    QTest::newRow("English") << "langEnglish" << "";
    QTest::newRow("Simplified Chinese") << "langSimpleChinese" << "transSimpleChinese";
    QTest::newRow("Traditional Chinese") << "langTraditionalChinese" << "transTraditionalChinese";
    QTest::newRow("French") << "langFrench" << "transTraditionalFrench";
}

void TestLanguage::languageChoiceIsStoredAndRestarts()
{
    QFETCH(QString, action);
    QFETCH(QString, stored);
    IsolatedHome home;
    // A value that none of the actions writes is seeded first, so each row proves the choice
    // replaces whatever was stored before.
    home.writeSettings({{"Translate", "transKlingon"}});
    // The recorder stands in for the instance start, counting the starts asked for and keeping the
    // program path of each.
    testkit::RestartRecorder restarts;
    Widget w(0);
    w.show();
    // trigger runs the whole choice synchronously, so the clock measured around it shows that the
    // restart comes only after a wait of at least 500 ms.
    QElapsedTimer clock;
    clock.start();
    w.findChild<QAction *>(action)->trigger();
    QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(restarts.count(), 1);
    // The new instance is this same executable.
    QCOMPARE(restarts.programs().value(0), QCoreApplication::applicationFilePath());
    // Checked apart from the value, so the English row's empty string is known to be stored and
    // not just an absent key read back as empty.
    QVERIFY(home.hasSetting("Translate"));
    QCOMPARE(home.readSetting("Translate"), stored);
    // After a successful start the window hides itself.
    QVERIFY(!w.isVisible());
}

void TestLanguage::settingsReachTheFileBeforeTheNewInstanceStarts()
{
    IsolatedHome home;
    QString seenByNewInstance;
    int starts = 0;
    // The starter is replaced by a lambda that reads the settings file at the very moment of the
    // start and reports success.
    kalovan::setInstanceStarter([&](const QString &) {
        ++starts;
        // Reading here rather than after the trigger shows the choice was already flushed to the
        // file when the new instance would start.
        seenByNewInstance = home.readSetting(QStringLiteral("Translate"));
        return true;
    });
    {
        // The window lives in its own scope so it is destroyed before the starter is cleared
        // below.
        Widget w(0);
        w.show();
        w.ui->langTraditionalChinese->trigger();
    }
    // Cleared so no later test calls a lambda that captures this function's locals by reference.
    kalovan::setInstanceStarter(nullptr);
    QCOMPARE(starts, 1);
    QCOMPARE(seenByNewInstance, QStringLiteral("transTraditionalChinese"));
}

void TestLanguage::failedRestartWarnsAndKeepsRunning()
{
    IsolatedHome home;
    // With false, each start the recorder sees reports failure.
    testkit::RestartRecorder restarts(false);
    // Collects each message box shown and closes it, so a modal warning cannot block the test.
    testkit::MessageBoxDismisser boxes;
    Widget w(0);
    w.show();
    w.ui->langFrench->trigger();
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("warning"));
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("The program could not be restarted."));
    QCOMPARE(boxes.seen().at(0).icon, QMessageBox::Warning);
    // A failed start leaves the window visible and running.
    QVERIFY(w.isVisible());
    // The choice is stored even though the restart failed.
    QCOMPARE(home.readSetting("Translate"), QStringLiteral("transTraditionalFrench"));

    // Once the start works, a new choice restarts after all.
    {
        testkit::RestartRecorder working;
        // The earlier failure does not block a later choice: this one starts an instance and hides
        // the window.
        w.ui->langEnglish->trigger();
        QCOMPARE(working.count(), 1);
        QVERIFY(!w.isVisible());
    }
}

void TestLanguage::secondChoiceDuringTheWaitStartsNoSecondInstance()
{
    IsolatedHome home;
    testkit::RestartRecorder restarts;
    Widget w(0);
    w.show();
    // The second choice comes at the first round of events: nothing handles
    // events before the first choice's wait for the restart, so that is
    // inside the wait.
    bool chosenAgain = false;
    QTimer second; // dies with the test
    second.setSingleShot(true);
    // The action is the connection's context, so the slot is dropped if the action is destroyed
    // before the timer fires.
    connect(&second, &QTimer::timeout, w.ui->langSimpleChinese, [&] {
        chosenAgain = true;
        w.ui->langSimpleChinese->trigger();
    });
    // A zero-ms single shot fires at the first pass of the event loop, which the comment above
    // places inside the French choice's wait.
    second.start(0);
    w.ui->langFrench->trigger();
    // Proves the second trigger really ran during the wait, so the count of one below is not
    // trivially met.
    QVERIFY(chosenAgain);
    QCOMPARE(restarts.count(), 1);
    QVERIFY(!w.isVisible());
}

void TestLanguage::mainWindowTexts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<TextTable>("texts");

    // Texts that read the same in every language.
    const TextTable everywhere = {
        {"langEnglish", "English"},
        {"langSimpleChinese", "简体中文"},
        {"langTraditionalChinese", "正體中文/繁體中文"},
        {"langFrench", "Français"},
        {"actionMPU6500", "MPU6500"},
        {"action3D_Virtual", "3D Virtual"},
        {"portMode_02", "TCP"},
        {"labelSerialNo", "Serial NO."},
        {"labelBaud", "Baud Rate"},
        {"ServerIPText", "Server IP"},
        {"ServerIPEdit", "192.168.1.100"},
        {"ServerPortText", "Server Port"},
        {"ServerPortEdit", "1000"},
        {"groupBox_5", "Interface"},
        {"pushButton_Async_StopALL", "STOP"},
        {"labelIndex", "Index"},
        {"txtIndex", "0"},
        {"labelTotal", "0"},
    };

    // The English row's extra entries are the form's source texts, seen with no catalog loaded.
    const TextTable english = everywhere + TextTable{
        {"menuSetting", "Setting"}, {"menuPanel", "Panel"}, {"groupBox", "Panel"}, {"btnRemove", "Clear"},
        {"btnClearViewer", "Clear"}, {"label_19", "Speed(ms)"}, {"label_20", "Delay(ms)"},
        {"actionHardware", "Hardware"}, {"actionHardware_ASync", "Hardware"}, {"btnConnect", "Connect"},
        {"actAbout", "About"}
    };
    // An empty catalog is the value the English action stores, so this row reads the window as a
    // user who chose English would see it.
    QTest::newRow("English") << QString() << english;

    // Some names expect English text even in this catalog, such as menuPanel and comboAG_label, so
    // the table pins what is shown, translated or not.
    const TextTable simple = everywhere + TextTable{
        {"menuSetting", "设置"}, {"menuPanel", "Panel"}, {"menuHelp", "帮助"}, {"menuLanguage", "语言"},
        {"actConfig", "软件"}, {"actionHardware", "硬件"}, {"actionHardware_ASync", "硬件"},
        {"actionModbus_conversion", "Modbus conversion"}, {"actionWireless_controller", "无线手柄设置"},
        {"actionSave_Panel", "保存界面"}, {"actionLoad_Panel", "载入界面"}, {"actionCheck_Update", "检测更新"},
        {"actionChange_Log", "更新日志"}, {"actAbout", "关于"}, {"portMode_01", "串口"},
        {"checkBox_autorefresh", "自动扫描串口"}, {"btnConnect", "打开串口"}, {"btnServerConnect", "链接TCP"},
        {"gbOnline", "联机模式"}, {"label_19", "速度(ms)"}, {"label_20", "延迟(ms)"}, {"btnAddAct", "添加"},
        {"btnDelAct", "删除"}, {"btnLoad", "导入"}, {"btnRemove", "清除"}, {"btnSave", "导出"},
        {"btnPause", "停止"}, {"btnRun", "运行"}, {"checkBox_runloop", "循环"}, {"btnRead", "读取"},
        {"btnActionAG", "动作组"}, {"btnDownload", "下载"}, {"btnErase", "擦除"}, {"groupBox_3", "系统信息"},
        {"btnClearViewer", "清除"}, {"groupBox", "Panel"}, {"label", "所有通道:"}, {"gbCOMSender", "指令信息"},
        {"comboAG_label", "Group"}, {"AGAlias_label", "别名"}, {"btnInstructionEx", "指令"}
    };
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << simple;

    const TextTable traditional = everywhere + TextTable{
        {"menuSetting", "設置"}, {"menuPanel", "Panel"}, {"menuHelp", "幫助"}, {"menuLanguage", "語言"},
        {"actConfig", "軟體"}, {"actionHardware", "硬體"}, {"actionWireless_controller", "無綫手柄設置"},
        {"actionLoad_Panel", "載入界面"}, {"actionCheck_Update", "檢測更新"}, {"actionChange_Log", "更新日誌"},
        {"actAbout", "關於"}, {"portMode_01", "端口"}, {"checkBox_autorefresh", "自動掃描串口"},
        {"btnConnect", "打開端口"}, {"btnServerConnect", "鏈接TCP"}, {"gbOnline", "聯機模式"},
        // The two time labels lose their unit in this catalog.
        {"label_19", "速度"}, {"label_20", "延遲"}, {"btnDelAct", "刪除"}, {"btnLoad", "導入"},
        {"btnSave", "導出"}, {"btnRun", "運行"}, {"checkBox_runloop", "循環"}, {"btnRead", "讀取"},
        {"btnActionAG", "動作組"}, {"btnDownload", "下載"}, {"btnErase", "擦寫"}, {"groupBox_3", "系統信息"},
        {"AGAlias_label", "別名"}
    };
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << traditional;

    const TextTable french = everywhere + TextTable{
        {"menuSetting", "paramètre"},
        // "Panel" is "panneau" both as the menu and as the box.
        {"menuPanel", "panneau"}, {"groupBox", "panneau"}, {"menuHelp", "aide"}, {"menuLanguage", "Language"},
        {"actConfig", "logiciel"}, {"actionHardware", "matériel"},
        {"actionModbus_conversion", "Conversion Modbus"}, {"actionWireless_controller", "Contrôleur sans fil"},
        {"actionSave_Panel", "Enregistrer le panneau"}, {"actionLoad_Panel", "Charger le panneau"},
        {"actionCheck_Update", "Vérifier les mises à jour"}, {"actionChange_Log", "Journal des modifications"},
        {"actAbout", "à propos"}, {"portMode_01", "COM"},
        {"checkBox_autorefresh", "Balayage automatique des ports série"}, {"btnConnect", "Connect"},
        {"btnServerConnect", "Net Connect"}, {"gbOnline", "ONLINE"}, {"label_19", "Speed(ms)"},
        {"btnAddAct", "Ajouter"}, {"btnDelAct", "Supprimer"}, {"btnLoad", "importer"},
        // Both "Clear" buttons read "Clair".
        {"btnRemove", "Clair"}, {"btnClearViewer", "Clair"}, {"btnSave", "exporter"}, {"btnPause", "arrêter"},
        {"btnRun", "Exécuter"}, {"checkBox_runloop", "Circulation"}, {"btnRead", "Lire"},
        {"btnActionAG", "Groupes d'actions"}, {"btnDownload", "Télécharger"}, {"btnErase", "Effacer"},
        {"groupBox_3", "Informations sur le système"}, {"label", "Tous les canaux:"},
        {"gbCOMSender", "Expéditeur de l'instruction"}, {"comboAG_label", "groupe"}, {"AGAlias_label", "Alias"},
        {"btnInstructionEx", "instruction"}
    };
    QTest::newRow("French") << "transTraditionalFrench" << french;
}

void TestLanguage::mainWindowTexts()
{
    QFETCH(QString, catalog);
    QFETCH(TextTable, texts);
    IsolatedHome home;
    // The setting is written before the window is built, because the texts are checked right after
    // construction with no restart in between.
    home.writeSettings({{"Translate", catalog}});
    Widget w(0);
    // Each pair is object name and expected text; the failure message shows the name, the text
    // found and the text expected.
    for (const auto &[name, text] : texts)
        QVERIFY2(shownText(w, name) == text,
                 qPrintable(QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(name, shownText(w, name), text)));
    // The versioned title is never translated.
    QCOMPARE(w.windowTitle(), QStringLiteral("Zembrix -- Kalovan  Ver: 3.7.7"));
    // The window's translator is removed from the application, which outlives the window, so this
    // catalog cannot leak into the next row.
    QApplication::removeTranslator(w.translator);
}

void TestLanguage::groupNumbersReadAsThemselves_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::newRow("English") << QString();
    QTest::newRow("Simplified Chinese") << "transSimpleChinese";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese";
    QTest::newRow("French") << "transTraditionalFrench";
}

void TestLanguage::groupNumbersReadAsThemselves()
{
    QFETCH(QString, catalog);
    IsolatedHome home;
    home.writeSettings({{"Translate", catalog}});
    Widget w(0);
    // The group combo holds 255 entries, indexes 0 to 254, each shown as its own number in every
    // catalog.
    QCOMPARE(w.ui->comboAG->count(), 255);
    for (int i = 0; i < 255; ++i)
        QCOMPARE(w.ui->comboAG->itemText(i), QString::number(i));
    const QStringList times = {"500", "1000", "2000", "3500"};
    // Both the delay and the wait combo must begin with the same four times, untranslated.
    for (QComboBox *box : {w.ui->combDelay, w.ui->combWait})
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(box->itemText(i), times.at(i));
    // The last index, 254, must come back as group 254.
    w.ui->comboAG->setCurrentIndex(254);
    QCOMPARE(w.getGroupAG(), 254);
    QApplication::removeTranslator(w.translator);
}

void TestLanguage::chooserTexts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("formTitle");
    QTest::newRow("English") << QString() << "choose board -- Zembrix";
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "选择主板 -- Zembrix";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << "選擇主板 -- Zembrix";
    QTest::newRow("French") << "transTraditionalFrench" << "choisir la carte -- Zembrix";
}

void TestLanguage::chooserTexts()
{
    QFETCH(QString, catalog);
    QFETCH(QString, formTitle);
    QTranslator translator;
    // The English row installs nothing; removeTranslator below then just returns false for a
    // translator that was never installed.
    if (!catalog.isEmpty()) {
        // Catalogs are read from the Qt resource system, as :/i18n/ followed by the setting's
        // value and .qm.
        QVERIFY(translator.load(QStringLiteral(":/i18n/%1.qm").arg(catalog)));
        QApplication::installTranslator(&translator);
    }
    // The chooser's generated form is built on a plain QWidget, so only its own texts are under
    // test.
    QWidget form;
    Ui_choose ui;
    ui.setupUi(&form);
    QCOMPARE(form.windowTitle(), formTitle);
    // The sync button carries no text in any catalog.
    QVERIFY(ui.pushButton_sync->text().isEmpty());
    QApplication::removeTranslator(&translator);
}

void TestLanguage::actionGroupRefusalsAreTranslated_data()
{
    QTest::addColumn<QString>("catalog");
    // English has no row: its texts are the sources themselves, so a translation that differs from
    // them cannot be asked of it.
    QTest::newRow("Simplified Chinese") << "transSimpleChinese";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese";
    QTest::newRow("French") << "transTraditionalFrench";
}

void TestLanguage::actionGroupRefusalsAreTranslated()
{
    QFETCH(QString, catalog);
    // What a download, an export, an import or a read refuses, as the log
    // and the message boxes show it.
    const char *const sources[] = {
        "Group %1, line %2: the number %3 has more than four digits; the board cannot keep it.",
        "Group %1, line %2: the channel %3 is above 99; the board cannot keep it.",
        "Group %1, line %2: the board cannot keep the character \"%3\".",
        "Group %1, line %2: the board would give this line back as \"%3\"; it cannot keep it as written.",
        "Export failed: the alias of group %1 holds a character (%2) that an action-group file cannot hold; "
        "nothing was written.",
        "Export failed: group %1, line %2 holds a character (%3) that an action-group file cannot hold; nothing "
        "was written.",
        "Import refused: the file is larger than 255 action groups can need; no group was changed.",
        "Import refused: group %1 in the file is longer than an action group can be; no group was changed.",
        "Read stopped at group %1: the board's answer is not action-group data.",
        "The board's answer is not a group list.",
    };
    // The translator is queried directly and never installed, so this test changes nothing
    // application-wide.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/%1.qm").arg(catalog)));
    // Matches a percent sign followed by one digit, %1 to %9.
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // The placeholders come back sorted, so a translation may reorder them but must keep the same
    // set with the same counts; a source with %1, %2, %3 matches a translation reading %2 … %1 …
    // %3.
    const auto placeholders = [&placeholder](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    for (const char *source : sources) {
        // The sources are looked up in the Widget context; a string missing from the catalog comes
        // back empty.
        const QString translated = translator.translate("Widget", source);
        // A missing or untranslated string fails, and the message names the source string.
        QVERIFY2(!translated.isEmpty() && translated != QLatin1String(source), source);
        QCOMPARE(placeholders(translated), placeholders(QLatin1String(source)));
    }
}

// QTEST_MAIN builds the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
