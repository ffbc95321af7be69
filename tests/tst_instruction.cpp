// The Instruction window: opening on the current group, writing edits back
// to the group arrays, choosing groups and font sizes, and closing without
// moving the servos.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include "boardport.h"
#include "codeeditor.h"
#include "highlighter.h"
#include "testkit.h"
#include "ui_Instruction.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// Chooses an item of a combo box the way the user does, so that it emits
// activated().
void choose(QComboBox *box, int index)
{
    // Focus makes the key clicks reach the box. Each Up or Down moves one item and emits
    // activated(), as a user's choice does.
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

class TestInstruction : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formTree();
    void formTranslated_data();
    void formTranslated();

    void opensOnCurrentGroup();
    void emptyGroupOpensEmptyEditor();
    void editsWriteBackAtOnce();
    void choosingAGroupLoadsIt();
    void closingMakesChosenGroupCurrent();
    void fontAndThemeStyles_data();
    void fontAndThemeStyles();
    void highlighterSetting_data();
    void highlighterSetting();
    void closingSendsNothingToTheBoard();

    void systemLogKeepsItsEnd();

private:
    // The number indexes groupText and groupAlias of the main window. Text and alias are UTF-8.
    struct Group {
        int number;
        const char *text;
        const char *alias;
    };
    // The main window, with these groups and the current one chosen.
    void makeWindow(std::initializer_list<Group> groups = {}, int current = 0);
    // Opens the window by pressing the main window's Instruction button.
    void open();
    // Closes the window and waits until it has been deleted.
    void closeWindow();
};

void TestInstruction::init()
{
    startWorld();
}

void TestInstruction::cleanup()
{
    // Closes a window a test left open, so the next test starts with none.
    if (w && w->instructionOpen && w->instructionWindow)
        closeWindow();
    endWorld();
}

void TestInstruction::makeWindow(std::initializer_list<Group> groups, int current)
{
    w = world->makeWindow(0);
    // Groups are written straight into the window's arrays before anything is opened.
    for (const Group &g : groups) {
        w->groupText[g.number] = QString::fromUtf8(g.text);
        w->groupAlias[g.number] = QString::fromUtf8(g.alias);
    }
    // setCurrentIndex does not emit activated(), so choosing the current group here loads nothing
    // by itself.
    w->ui->comboAG->setCurrentIndex(current);
}

void TestInstruction::open()
{
    // A test that needs no groups can call open() alone and get a default window.
    if (!w)
        makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->ui->btnInstructionEx, Qt::LeftButton);
    QVERIFY(w->instructionOpen);
    // Once the window is open, the window, its form and its editor pointers are all set.
    QVERIFY(w->instructionWindow && w->instructionUi && w->instructionEditor);
}

void TestInstruction::closeWindow()
{
    // The window is deleted on close, and that deletion may happen later. The QPointer lets
    // QTRY_VERIFY wait until it becomes null.
    QPointer<QMainWindow> window = w->instructionWindow;
    QVERIFY(window);
    window->close();
    QTRY_VERIFY(!window);
}

void TestInstruction::formTree()
{
    QMainWindow window;
    Ui_Instruction ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("Instruction"));
    QCOMPARE(window.size(), QSize(626, 371));
    QCOMPARE(window.windowTitle(), QStringLiteral("Instruction"));
    QCOMPARE(window.centralWidget(), ui.centralwidget);
    QCOMPARE(ui.centralwidget->layout(), ui.gridLayout);
    QVERIFY(!window.findChild<QMenuBar *>());
    QVERIFY(!window.findChild<QStatusBar *>());

    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.comboAG_label), QList<int>({0, 1, 1, 1}));
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.comboAG), QList<int>({0, 2, 1, 1}));
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.label), QList<int>({0, 5, 1, 1}));
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.comboFont), QList<int>({0, 6, 1, 1}));
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.AGAlias_label), QList<int>({0, 7, 1, 1}));
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.AGAlias_lineEdit), QList<int>({0, 8, 1, 1}));
    // The editor's layout sits on row 2 and spans eight columns, under the whole top row.
    QCOMPARE(testkit::gridCell(ui.gridLayout, ui.gridLayout_textedit_run), QList<int>({2, 1, 1, 8}));
    for (int i = 0; i < ui.gridLayout->count(); ++i)
        QCOMPARE(ui.gridLayout->itemAt(i)->alignment(), Qt::Alignment());

    QCOMPARE(ui.comboAG_label->text(), QStringLiteral("Group"));
    QCOMPARE(ui.label->text(), QStringLiteral("Font"));
    QCOMPARE(ui.AGAlias_label->text(), QStringLiteral("Alias"));
    QVERIFY(ui.AGAlias_lineEdit->text().isEmpty());
    QStringList groups, sizes;
    // There are 255 group entries, "0" to "254".
    for (int i = 0; i < 255; ++i)
        groups.append(QString::number(i));
    // There are 63 font sizes, "10" to "72", one per item.
    for (int i = 0; i < 63; ++i)
        sizes.append(QString::number(10 + i));
    QCOMPARE(testkit::comboTexts(ui.comboAG), groups);
    QCOMPARE(testkit::comboTexts(ui.comboFont), sizes);

    // Widgets are built in this order.
    const QList<QWidget *> order = ui.centralwidget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const QList<QWidget *> expected{ui.comboAG_label, ui.comboFont, ui.label, ui.comboAG, ui.AGAlias_label,
                                    ui.AGAlias_lineEdit};
    QCOMPARE(order, expected);
}

void TestInstruction::formTranslated_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("alias");
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "指令" << "Group" << "别名";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << "指令" << "Group" << "別名";
    QTest::newRow("French") << "transTraditionalFrench" << "instruction" << "groupe" << "Alias";
}

void TestInstruction::formTranslated()
{
    QFETCH(QString, catalog);
    QFETCH(QString, title);
    QFETCH(QString, group);
    QFETCH(QString, alias);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/%1.qm").arg(catalog)));
    // The translator is installed only while setupUi runs, which sets the texts. Removing it
    // afterwards does not change texts already set.
    QCoreApplication::installTranslator(&translator);
    QMainWindow window;
    Ui_Instruction ui;
    ui.setupUi(&window);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(window.windowTitle(), title);
    // The Chinese catalogs leave "Group" untranslated, and no catalog translates "Font".
    QCOMPARE(ui.comboAG_label->text(), group);
    QCOMPARE(ui.AGAlias_label->text(), alias);
    QCOMPARE(ui.label->text(), QStringLiteral("Font"));
    // Item 7 is 10 + 7 = 17, the size the window opens with.
    QCOMPARE(ui.comboFont->itemText(7), QStringLiteral("17"));
}

void TestInstruction::opensOnCurrentGroup()
{
    makeWindow({{5, "#1P1500T100D0\n#2P700T100D0", "wave"}}, 5);
    open();

    // The main window stays disabled while the Instruction window is open.
    QVERIFY(!w->isEnabled());
    Ui_Instruction *ui = w->instructionUi;
    QMainWindow *window = w->instructionWindow;
    QVERIFY(window->isVisible());
    // The window has no parent, so it is top level, and WA_DeleteOnClose deletes it when it
    // closes.
    QVERIFY(!window->parent());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->objectName(), QStringLiteral("Instruction"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Instruction"));
    QCOMPARE(ui->comboAG->currentIndex(), 5);
    // The font size starts at 17, and the style sheet below uses the same 17px.
    QCOMPARE(ui->comboFont->currentText(), QStringLiteral("17"));
    QCOMPARE(ui->AGAlias_lineEdit->text(), QStringLiteral("wave"));

    CodeEditor *editor = w->instructionEditor;
    QCOMPARE(editor->toPlainText(), w->groupText[5]);
    QCOMPARE(editor->parentWidget(), ui->centralwidget);
    QCOMPARE(ui->gridLayout_textedit_run->itemAt(0)->widget(), static_cast<QWidget *>(editor));
    QVERIFY(!editor->isReadOnly());
    QVERIFY(!editor->withMenu);
    QVERIFY(editor->findChildren<QShortcut *>().isEmpty());
    QCOMPARE(editor->extraSelections().size(), 1);
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor->wordWrapMode(), QTextOption::NoWrap);
    QCOMPARE(editor->styleSheet(), QStringLiteral("background-color: #ffffff;font-size : 17px;"));
    // ensurePolished applies the style sheet, so the font read next carries its pixel size.
    editor->ensurePolished();
    QCOMPARE(editor->font().pixelSize(), 17);

    // Loading the group stored nothing.
    QCOMPARE(w->groupText[5], QStringLiteral("#1P1500T100D0\n#2P700T100D0"));
    QCOMPARE(w->groupAlias[5], QStringLiteral("wave"));
}

void TestInstruction::emptyGroupOpensEmptyEditor()
{
    open();
    QVERIFY(w->instructionEditor->toPlainText().isEmpty());
    QCOMPARE(w->instructionUi->comboAG->currentIndex(), 0);
    QVERIFY(w->instructionUi->AGAlias_lineEdit->text().isEmpty());
    // An empty document has one line, so the number area is 3 plus the width of one digit.
    const int oneDigit = 3 + w->instructionEditor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    QCOMPARE(w->instructionEditor->lineNumberAreaWidth(), oneDigit);
}

void TestInstruction::editsWriteBackAtOnce()
{
    makeWindow({{2, "#1P1500", "wave"}}, 2);
    // The main editor already holds the group text, so the check below can show it unchanged until
    // the window closes.
    w->comSender->setPlainText(w->groupText[2]);
    open();

    CodeEditor *editor = w->instructionEditor;
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // Each key press writes the editor's whole text back to groupText at once.
    QTest::keyClicks(editor, "T100");
    QCOMPARE(w->groupText[2], QStringLiteral("#1P1500T100"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "#2P900");
    QCOMPARE(w->groupText[2], QStringLiteral("#1P1500T100\n#2P900"));
    // The main editor shows it only once the window has closed.
    QCOMPARE(w->comSender->toPlainText(), QStringLiteral("#1P1500"));

    // The alias edit starts as "wave", and typing appends to it, also written back at once.
    QTest::keyClicks(w->instructionUi->AGAlias_lineEdit, "s!");
    QCOMPARE(w->groupAlias[2], QStringLiteral("waves!"));
    // Other groups are untouched.
    QVERIFY(w->groupText[0].isEmpty() && w->groupAlias[0].isEmpty());
}

void TestInstruction::choosingAGroupLoadsIt()
{
    makeWindow({{5, "#1P500", "five"}, {7, "#7P700\n#7P701", "seven"}}, 5);
    open();

    // choose() emits activated(), which loads group 7's text and alias into the window.
    choose(w->instructionUi->comboAG, 7);
    QCOMPARE(w->instructionEditor->toPlainText(), QStringLiteral("#7P700\n#7P701"));
    QCOMPARE(w->instructionUi->AGAlias_lineEdit->text(), QStringLiteral("seven"));
    QVERIFY(!w->loadingGroup);
    // The cursor waits at the end of the group's text.
    QCOMPARE(w->instructionEditor->textCursor().position(), w->groupText[7].size());
    // Loading wrote the same text back and left the alias alone.
    QCOMPARE(w->groupText[7], QStringLiteral("#7P700\n#7P701"));
    QCOMPARE(w->groupAlias[7], QStringLiteral("seven"));
    QCOMPARE(w->groupText[5], QStringLiteral("#1P500"));

    // Edits now go to group 7.
    QTest::keyClicks(w->instructionUi->AGAlias_lineEdit, "+");
    QCOMPARE(w->groupAlias[7], QStringLiteral("seven+"));
    QCOMPARE(w->groupAlias[5], QStringLiteral("five"));
    w->instructionEditor->setFocus();
    QTest::keyClicks(w->instructionEditor, "T9");
    QCOMPARE(w->groupText[7], QStringLiteral("#7P700\n#7P701T9"));
}

void TestInstruction::closingMakesChosenGroupCurrent()
{
    // Group 5 is current but empty; the window then switches to group 7.
    makeWindow({{7, "#7P700\n#7P701", "seven"}}, 5);
    open();
    choose(w->instructionUi->comboAG, 7);

    // On close, the main window's group is set in code, so the spy must record no activated()
    // signal.
    QSignalSpy activated(w->ui->comboAG, &QComboBox::activated);
    closeWindow();
    QVERIFY(!w->instructionOpen);
    QVERIFY(w->isEnabled());
    QVERIFY(!w->instructionUi);
    QCOMPARE(w->getGroupAG(), 7);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(w->comSender->toPlainText(), QStringLiteral("#7P700\n#7P701"));
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("seven"));
    // The first line is the main editor's current line, shown selected.
    QCOMPARE(w->comSender->textCursor().selectedText(), QStringLiteral("#7P700"));

    // It opens again on group 7.
    open();
    QCOMPARE(w->instructionUi->comboAG->currentIndex(), 7);
    QCOMPARE(w->instructionEditor->toPlainText(), QStringLiteral("#7P700\n#7P701"));
}

// Light uses background #ffffff, Dark uses #242424, and theme "1" sets no style sheet at all.
void TestInstruction::fontAndThemeStyles_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("atOpening");
    QTest::addColumn<QString>("at30");
    QTest::newRow("Light") << "Light" << "background-color: #ffffff;font-size : 17px;"
                           << "background-color: #ffffff;font-size : 30px;";
    QTest::newRow("Dark") << "Dark" << "background-color: #242424;font-size : 17px;"
                          << "background-color: #242424;font-size : 30px;";
    QTest::newRow("theme 1: no style sheet") << "1" << "" << "";
}

void TestInstruction::fontAndThemeStyles()
{
    QFETCH(QString, theme);
    QFETCH(QString, atOpening);
    QFETCH(QString, at30);
    home->writeSettings({{"Theme", theme}});
    open();
    QCOMPARE(w->theme, theme);
    QCOMPARE(w->instructionEditor->styleSheet(), atOpening);
    // Index 20 is 10 + 20 = 30.
    choose(w->instructionUi->comboFont, 20);
    QCOMPARE(w->instructionUi->comboFont->currentText(), QStringLiteral("30"));
    QCOMPARE(w->instructionEditor->styleSheet(), at30);
    // With no style sheet, nothing sets the font size, so the pixel size is checked only when a
    // style sheet is present.
    if (!at30.isEmpty()) {
        w->instructionEditor->ensurePolished();
        QCOMPARE(w->instructionEditor->font().pixelSize(), 30);
    }
}

void TestInstruction::highlighterSetting_data()
{
    QTest::addColumn<QVariant>("value"); // invalid: key missing
    QTest::addColumn<bool>("highlighted");
    // The same values as in the highlighter test attach it; "yes" does not.
    QTest::newRow("missing") << QVariant() << true;
    QTest::newRow("empty") << QVariant(QString()) << true;
    QTest::newRow("true") << QVariant("true") << true;
    QTest::newRow("false") << QVariant("false") << false;
    QTest::newRow("True") << QVariant("True") << false;
    QTest::newRow("yes") << QVariant("yes") << false;
}

void TestInstruction::highlighterSetting()
{
    QFETCH(QVariant, value);
    QFETCH(bool, highlighted);
    if (value.isValid())
        home->writeSettings({{"HighlightInstruction", value}});
    // Group 0 holds "#1P1500", so the first line starts with '#' and gets a coloured range.
    makeWindow({{0, "#1P1500", ""}});
    open();
    Highlighter *highlighter = w->instructionEditor->document()->findChild<Highlighter *>();
    QCOMPARE(highlighter != nullptr, highlighted);
    if (highlighter) {
        // It colours with the main window's theme.
        const QTextBlock block = w->instructionEditor->document()->firstBlock();
        // Highlighting may not be done at once, so the test waits for formats to appear.
        QTRY_VERIFY(!block.layout()->formats().isEmpty());
        // Both Light and Dark colour '#' dark cyan, so this holds whichever theme the main window
        // uses.
        QCOMPARE(block.layout()->formats().first().format.foreground().color().rgb(), qRgb(0, 128, 128));
    }
}

void TestInstruction::closingSendsNothingToTheBoard()
{
    QVERIFY(board->isOpen());
    makeWindow();
    QVERIFY(world->openPort());
    QVERIFY(w->isConnected());
    // Clearing what the board received means the final empty check sees only what happens from
    // here on.
    board->clearReceived();

    w->groupText[0] = QStringLiteral("#1P1500T500D0");
    w->groupText[3] = QStringLiteral("#1P900T500D0\n#2P2100T500D0");
    open();
    choose(w->instructionUi->comboAG, 3);
    w->instructionEditor->setFocus();
    // Return and the typed text add a third line to group 3, so closing loads three lines into the
    // main editor.
    QTest::keyClick(w->instructionEditor, Qt::Key_Return);
    QTest::keyClicks(w->instructionEditor, "#3P1200T500D0");

    // While the window loads the group into the main editor, the main
    // window's cursor handling (which sends a line the user moves to) is
    // kept out; afterwards it is linked again.
    int cursorMoves = 0;
    // It starts at -1, so if textChanged never fires, the compare against 0 fails.
    int linkedDuringLoad = -1;
    QMetaObject::Connection probe = connect(w->comSender, &QPlainTextEdit::textChanged, this, [&] {
        // The disconnect succeeds only if the cursor slot is linked right now. If it is, the link
        // is restored at once and the result recorded.
        const bool cut = QObject::disconnect(w->comSender, SIGNAL(cursorPositionChanged()), w,
                                             SLOT(slotCursorChange()));
        if (cut)
            QObject::connect(w->comSender, SIGNAL(cursorPositionChanged()), w, SLOT(slotCursorChange()));
        linkedDuringLoad = cut;
    });
    QMetaObject::Connection moves =
        connect(w->comSender, &QPlainTextEdit::cursorPositionChanged, this, [&] { ++cursorMoves; });
    closeWindow();
    disconnect(probe);
    disconnect(moves);

    QCOMPARE(w->comSender->toPlainText(), QStringLiteral("#1P900T500D0\n#2P2100T500D0\n#3P1200T500D0"));
    QVERIFY(cursorMoves > 0);
    QCOMPARE(linkedDuringLoad, 0);
    // A successful disconnect proves the slot was linked again after loading; the next line
    // restores it.
    QVERIFY(QObject::disconnect(w->comSender, SIGNAL(cursorPositionChanged()), w, SLOT(slotCursorChange())));
    QVERIFY(QObject::connect(w->comSender, SIGNAL(cursorPositionChanged()), w, SLOT(slotCursorChange())));

    // The wait gives any queued write time to reach the board before it is checked for empty.
    testkit::spin(300);
    QCOMPARE(board->received(), QByteArray());
    // The port was open and recording all along.
    w->writeMyCom(QStringLiteral("~ZZ"));
    QVERIFY(board->waitForData("~ZZ"));
}

void TestInstruction::systemLogKeepsItsEnd()
{
    makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTextBrowser *log = w->ui->sysViewer;
    // Two hundred lines make the log tall enough to scroll.
    for (int i = 0; i < 200; ++i)
        log->append(QStringLiteral("line %1").arg(i));
    QScrollBar *bar = log->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    // characterCount() counts a final paragraph separator, so characterCount() - 1 is the end of
    // the text.
    QCOMPARE(log->textCursor().position(), log->document()->characterCount() - 1);

    // A click into the log brings the cursor and the view back to the end.
    bar->setValue(0);
    // The click lands near the top left of the log while it is scrolled to the top.
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(log->textCursor().position(), log->document()->characterCount() - 1);
    QVERIFY(!log->textCursor().hasSelection());
    QTRY_VERIFY(bar->value() > 0);
    // The cursor, now at the end, lies inside the visible viewport.
    QVERIFY(log->viewport()->rect().contains(log->cursorRect()));
}

QTEST_MAIN(TestInstruction)
#include "tst_instruction.moc"
