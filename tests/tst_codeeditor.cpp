// The instruction editor: gutter, current-line tint, modes, context menu,
// the Edit/Insert pop-ups, Replace and the shortcuts.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "codeeditor.h"
#include "testkit.h"

namespace {

// Five instruction lines, as the main window's editor holds them.
const QString kFiveLines = QStringLiteral("#1P1500T100D0\n#2P800T100D0\n#3P900T200D0\n#4P1000T100D0\n#5P2000T100D0");

// Builds count instruction lines "#1P1500T100" through "#countP1500T100", joined by line breaks
// with no break after the last. A count of 0 gives an empty string, and the editor still holds one
// empty block for it.
QString lines(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("#%1P1500T100").arg(i));
    return list.join(QLatin1Char('\n'));
}

// Selects line `line` (0-based) the way the main window marks its current
// line: anchor at the line's end, cursor at its start.
void selectLine(CodeEditor *editor, int line)
{
    const QTextBlock block = editor->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    // Going to the end first and then back to the start with KeepAnchor makes a backwards
    // selection. The anchor sits at the line's end and the position at its start, so
    // textCursor().blockNumber() names the selected line.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

void placeCursor(CodeEditor *editor, int line, int column)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    editor->setTextCursor(cursor);
}

// Types into a pop-up's field (replacing what it holds) and presses its OK.
void answer(QDialog *popup, const QString &text, bool keepField = false)
{
    // A QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(popup);
    // Takes the first line edit and the first push button; popupWindowProperties checks that the
    // pop-up's layout holds just the field and its OK button.
    auto *field = popup->findChild<QLineEdit *>();
    auto *ok = popup->findChild<QPushButton *>();
    QVERIFY(field && ok);
    // With keepField set, nothing is typed, so OK applies the text the pop-up was prefilled with.
    if (!keepField) {
        // The field is cleared first, so the typed keys replace the prefilled line instead of
        // adding to it.
        field->clear();
        QTest::keyClicks(field, text);
    }
    // The click on OK is what applies the Edit or Insert. Closing the pop-up any other way changes
    // nothing, as closedAndOrphanedPopups shows.
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The viewport's left margin, which leaves room for the gutter.
int leftMargin(CodeEditor *editor)
{
    // The gap between the viewport's left edge and the contents' left edge. For example, a
    // 27-pixel gutter places the viewport 27 pixels in from the contents rect.
    return editor->viewport()->geometry().left() - editor->contentsRect().left();
}

int digits(int n)
{
    // Counts decimal digits, so digits(9) is 1, digits(99) is 2 and digits(100) is 3.
    return QString::number(n).size();
}

// The editor's events in order: cursor moves, Replace_over and Replace_Key.
class EventLog : public QObject
{
    Q_OBJECT
public:
    // Using this as the context object drops the connections when the log is destroyed, so a log
    // on a test's stack leaves nothing connected after the test.
    explicit EventLog(CodeEditor *editor)
    {
        connect(editor, &CodeEditor::cursorPositionChanged, this, [this] { events << "cursor"; });
        connect(editor, &CodeEditor::Replace_over, this, [this] { events << "Replace_over"; });
        connect(editor, &CodeEditor::Replace_Key, this, [this] { events << "Replace_Key"; });
    }
    // Holds the events in the order the signals arrive, so tests can check order as well as count.
    QStringList events;
};

// Records the actions of the next context menu that pops up, then closes it.
class MenuRecorder : public QObject
{
    Q_OBJECT
public:
    // The context menu runs its own nested event loop inside sendEvent, so the menu can only be
    // read from a timer that fires inside that loop. Every 20 ms the timer looks for an active
    // pop-up and does nothing until one appears. It then records each action, writing a separator
    // as "--", and closes the menu so that sendEvent returns.
    MenuRecorder()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("--") : a->text());
            menu->close();
            // Stopping here means one recorder reads exactly one menu.
            timer.stop();
        });
        timer.start(20);
    }
    QStringList entries;
    QTimer timer;
};

} // namespace

// Each test gets a fresh window and editor from init, and cleanup removes them, so no pop-up or
// text carries over between tests.
class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gutterWidthFollowsBlockCount_data();
    void gutterWidthFollowsBlockCount();
    void gutterFollowsResizeAndPaintsNumbers();
    void currentLineTintOnlyWhenEditable();
    void setModeStylesAndIgnoresOtherValues();
    void selectionKeepsColoursWithoutFocus();
    void contextMenuEndsWithCommands_data();
    void contextMenuEndsWithCommands();

    void editReplacesSelection_data();
    void editReplacesSelection();
    void insertAddsLineAfterCurrent_data();
    void insertAddsLineAfterCurrent();
    void insertWidensGutter();
    void replaceOnlyAsksTheWindow();
    void popupWindowProperties();

    void olderPopupActsOnItsOwnFieldAndLine_data();
    void olderPopupActsOnItsOwnFieldAndLine();
    void popupKeepsItsLineWhenCursorMoves();
    void twoEditsOfOneLine();
    void popupOfRemovedLineChangesNothing_data();
    void popupOfRemovedLineChangesNothing();
    void closedAndOrphanedPopups();

    void shortcuts_data();
    void shortcuts();

private:
    // The editor is a child of window, so deleting the window also deletes the editor.
    CodeEditor *editor = nullptr;
    QWidget *window = nullptr;
};

void TestCodeEditor::init()
{
    testkit::failOnConnectWarnings();
    window = new QWidget;
    window->resize(500, 400);
    // The true argument gives the editor its Edit, Insert and Replace commands.
    // contextMenuEndsWithCommands and shortcuts show that false leaves them out.
    editor = new CodeEditor(window, true);
    // The editor fills the window, so gutter widths and margins are measured on a widget that has
    // a real size.
    editor->setGeometry(0, 0, 500, 400);
}

void TestCodeEditor::cleanup()
{
    // closedAndOrphanedPopups deletes the window itself and nulls the pointer, so this delete is
    // then a no-op on nullptr.
    delete window;
    window = nullptr;
    editor = nullptr;
}

// The rows sit on both sides of each digit boundary (9 and 10, 99 and 100). The empty row checks
// that an empty editor still gets room for one digit.
void TestCodeEditor::gutterWidthFollowsBlockCount_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::newRow("empty") << 0;
    QTest::newRow("1 line") << 1;
    QTest::newRow("9 lines") << 9;
    QTest::newRow("10 lines") << 10;
    QTest::newRow("99 lines") << 99;
    QTest::newRow("100 lines") << 100;
    QTest::newRow("1000 lines") << 1000;
}

void TestCodeEditor::gutterWidthFollowsBlockCount()
{
    QFETCH(int, lineCount);
    editor->setPlainText(lines(lineCount));
    const int advance = editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // The expected width is 3 pixels plus one '9' advance per digit of the line count, with at
    // least one digit. For example, 100 lines with an 8-pixel '9' give 3 + 3 * 8 = 27. An empty
    // text counts as one digit because qMax(1, 0) is 1.
    const int expected = 3 + digits(qMax(1, lineCount)) * advance;
    QCOMPARE(editor->lineNumberAreaWidth(), expected);
    QCOMPARE(leftMargin(editor), expected);
    // Only the hint's width matters; its height is 0.
    QCOMPARE(editor->lineNumberArea->sizeHint(), QSize(expected, 0));
}

void TestCodeEditor::gutterFollowsResizeAndPaintsNumbers()
{
    editor->setPlainText(lines(9));
    window->show();
    // The window must be exposed for the later resize and repaint to reach the gutter.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const int oneDigit = editor->lineNumberAreaWidth();
    // The tenth line moves the count to two digits, so the gutter must widen without any resize.
    editor->appendPlainText(QStringLiteral("#10P1500"));
    QVERIFY(editor->lineNumberAreaWidth() > oneDigit);
    QCOMPARE(leftMargin(editor), editor->lineNumberAreaWidth());

    editor->resize(300, 200);
    const QRect cr = editor->contentsRect();
    // The gutter is expected to cover the contents rect's full height at its left edge. QTRY waits
    // for the resize to be handled.
    QTRY_COMPARE(editor->lineNumberArea->geometry(),
                 QRect(cr.left(), cr.top(), editor->lineNumberAreaWidth(), cr.height()));

    // Light grey background, dark digits, nothing in the two pixels at the
    // right edge, and one band of digits per visible line, starting at line 1.
    editor->setPlainText(lines(3));
    // Repainting synchronously makes the grab show the three-line text, not the ten lines painted
    // before.
    editor->lineNumberArea->repaint();
    const QImage image = editor->lineNumberArea->grab().toImage();
    // The bottom-left pixel lies below the last number, so it shows only the gutter's background.
    QCOMPARE(image.pixelColor(0, image.height() - 1), QColor(Qt::lightGray));
    // A lightness under 100 counts as digit ink; lighter anti-aliased edges and the grey
    // background are ignored.
    auto dark = [](QColor c) { return c.lightness() < 100; };
    int rightmost = -1;
    QList<int> darkRows;
    // The loop over y is outside, so comparing with darkRows.last() adds each row that holds ink
    // only once.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image.pixelColor(x, y))) {
                rightmost = qMax(rightmost, x);
                if (darkRows.isEmpty() || darkRows.last() != y)
                    darkRows.append(y);
            }
    QVERIFY2(rightmost >= 0, "no digits drawn");
    // Digits must stop at least two columns short of the gutter's edge. For example, with a width
    // of 27 the last dark column may be 24 at most.
    QVERIFY(rightmost <= image.width() - 3);
    // Each gap between dark rows starts a new band, so three numbered lines should give three
    // bands.
    int bands = darkRows.isEmpty() ? 0 : 1;
    for (int i = 1; i < darkRows.size(); ++i)
        if (darkRows[i] != darkRows[i - 1] + 1)
            ++bands;
    QCOMPARE(bands, 3);
    const int lineHeight = editor->fontMetrics().height();
    QVERIFY(darkRows.first() < lineHeight + 4);
}

void TestCodeEditor::currentLineTintOnlyWhenEditable()
{
    editor->setPlainText(kFiveLines);
    QVERIFY(!editor->isReadOnly());
    placeCursor(editor, 2, 3);
    QList<QTextEdit::ExtraSelection> extra = editor->extraSelections();
    QCOMPARE(extra.size(), 1);
    QCOMPARE(extra[0].format.background().color().rgb(), QColor(221, 236, 255).rgb());
    QVERIFY(extra[0].format.property(QTextFormat::FullWidthSelection).toBool());
    // The tint's cursor has no selection; FullWidthSelection stretches it across the whole line
    // instead.
    QVERIFY(!extra[0].cursor.hasSelection());
    QCOMPARE(extra[0].cursor.blockNumber(), 2);

    // With a selection on the line the tint is still the one, whole line.
    selectLine(editor, 3);
    extra = editor->extraSelections();
    QCOMPARE(extra.size(), 1);
    QVERIFY(!extra[0].cursor.hasSelection());
    QCOMPARE(extra[0].cursor.blockNumber(), 3);

    // Read-only mode removes the tint, and moving the cursor afterwards does not bring it back.
    editor->setMode(ReadOnlyMode);
    QVERIFY(editor->extraSelections().isEmpty());
    placeCursor(editor, 1, 0);
    QVERIFY(editor->extraSelections().isEmpty());

    // Going back to edit mode tints the current line at once, without any cursor move.
    editor->setMode(EditMode);
    QCOMPARE(editor->extraSelections().size(), 1);
    QCOMPARE(editor->extraSelections()[0].cursor.blockNumber(), 1);
}

void TestCodeEditor::setModeStylesAndIgnoresOtherValues()
{
    // Wrap modes are set first, so the test can see which mode changes them: read-only keeps them,
    // while edit mode switches to NoWrap.
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor->setMode(ReadOnlyMode);
    QVERIFY(editor->isReadOnly());
    QCOMPARE(editor->styleSheet(),
             QStringLiteral("font-size:14px; background:#ffffff;  border-radius:3px;border-width:1px;"
                            "border-color:#32435E;border-style:solid;"));
    QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    editor->setMode(EditMode);
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->styleSheet(), QStringLiteral("font-size:14px; background:#ffffff; "));
    QCOMPARE(editor->wordWrapMode(), QTextOption::NoWrap);

    // A value that is neither mode is expected to leave the read-only state and the style sheet
    // exactly as they were.
    editor->setStyleSheet(QStringLiteral("color: red;"));
    editor->setMode(static_cast<editorMode>(2));
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->styleSheet(), QStringLiteral("color: red;"));
}

void TestCodeEditor::selectionKeepsColoursWithoutFocus()
{
    // Inactive and active highlight colours match, so a selected line keeps its look when focus
    // moves elsewhere.
    const QPalette p = editor->palette();
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(p.color(QPalette::Inactive, QPalette::HighlightedText),
             p.color(QPalette::Active, QPalette::HighlightedText));
}

void TestCodeEditor::contextMenuEndsWithCommands_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<QStringList>("tail");
    QTest::newRow("main editor") << true
                                 << QStringList{"--", "Edit   (ctrl + e)", "Insert   (ctrl + i)",
                                                "Replace   (ctrl + r)"};
    // Without the commands, the menu still ends with a separator.
    QTest::newRow("window editor") << false << QStringList{"--"};
}

void TestCodeEditor::contextMenuEndsWithCommands()
{
    QFETCH(bool, withMenu);
    QFETCH(QStringList, tail);
    CodeEditor own(window, withMenu);
    own.setGeometry(0, 0, 300, 200);
    own.setPlainText(kFiveLines);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The action count taken now shows later that showing menus leaves no actions behind.
    const int actionsBefore = own.findChildren<QAction *>().size();

    // A second round shows that each menu is built anew and that the first one's entries are not
    // repeated.
    for (int round = 0; round < 2; ++round) {
        MenuRecorder recorder;
        const QPoint pos(20, 10);
        // sendEvent is synchronous: the menu opens, the recorder reads and closes it, and only
        // then does the call return with the entries filled.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, own.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(own.viewport(), &event);
        QVERIFY(recorder.entries.size() > tail.size());
        // Compares only the last tail.size() entries, because the standard entries in front of
        // them vary with the platform and the text.
        QCOMPARE(recorder.entries.mid(recorder.entries.size() - tail.size()), tail);
        // Only the standard entries come before the separator.
        QVERIFY(!recorder.entries.mid(0, recorder.entries.size() - tail.size()).contains("Edit   (ctrl + e)"));
    }
    // Menus and their separators are released after use.
    QCOMPARE(own.findChildren<QAction *>().size(), actionsBefore);
}

void TestCodeEditor::editReplacesSelection_data()
{
    QTest::addColumn<int>("line");   // line selected, or -1 for a plain cursor
    QTest::addColumn<int>("column"); // cursor column when nothing is selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<QString>("result");

    // with(i, s) returns kFiveLines with line i replaced by s.
    const QStringList l = kFiveLines.split('\n');
    auto with = [&](int i, const QString &s) {
        QStringList copy = l;
        copy[i] = s;
        return copy.join('\n');
    };
    QTest::newRow("line 2 replaced") << 1 << 0 << "#2P999T50D0" << l[1] << with(1, "#2P999T50D0");
    QTest::newRow("first line") << 0 << 0 << "#1P600" << l[0] << with(0, "#1P600");
    QTest::newRow("last line") << 4 << 0 << "#5P700" << l[4] << with(4, "#5P700");
    // A null typed string keeps the prefilled field. Pressing OK without typing then leaves the
    // text as it was, but still emits Replace_over.
    QTest::newRow("field unchanged") << 2 << 0 << QString() << l[2] << kFiveLines;
    QTest::newRow("emptied field") << 3 << 0 << "" << l[3] << with(3, "");
    // With no selection, the field starts empty and the typed "X" goes in at the cursor: "#3P" +
    // "X" + "900T200D0".
    QTest::newRow("nothing selected: inserted at cursor")
        << -1 << 3 << "X" << QString() << with(2, l[2].left(3) + "X" + l[2].mid(3));
}

void TestCodeEditor::editReplacesSelection()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, prefilled);
    QFETCH(QString, result);
    editor->setPlainText(kFiveLines);
    // The edits are expected to apply while the editor is read-only; the pop-ups, not the
    // keyboard, change the text.
    editor->setMode(ReadOnlyMode);
    if (line >= 0)
        selectLine(editor, line);
    else
        placeCursor(editor, 2, column);

    QSignalSpy over(editor, &CodeEditor::Replace_over);
    editor->editAction->trigger();
    // popupDialog points to the most recently opened pop-up.
    QPointer<QDialog> popup = editor->popupDialog;
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(editor->popupLineEdit->text(), prefilled);
    // Non-modal, so the editor stays usable while the pop-up is open;
    // popupKeepsItsLineWhenCursorMoves relies on this.
    QVERIFY(!popup->isModal());

    answer(popup, typed, typed.isNull());
    QCOMPARE(editor->toPlainText(), result);
    QCOMPARE(over.count(), 1);
    // inserted stays false after an Edit; insertAddsLineAfterCurrent expects true after an Insert.
    QVERIFY(!editor->inserted);
    // The pop-up disappears only after the event loop runs, so QTRY waits for the guarded pointer
    // to clear.
    QTRY_VERIFY(!popup);
}

void TestCodeEditor::insertAddsLineAfterCurrent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("newLine");

    QTest::newRow("empty editor: one line, no line break") << "" << 0 << "#1P1500" << "#1P1500" << 0;
    QTest::newRow("after the first line") << "A\nB\nC" << 0 << "NEW" << "A\nNEW\nB\nC" << 1;
    QTest::newRow("after a middle line") << "A\nB\nC" << 1 << "NEW" << "A\nB\nNEW\nC" << 2;
    QTest::newRow("after the last line") << "A\nB\nC" << 2 << "NEW" << "A\nB\nC\nNEW" << 3;
    // An empty field still inserts a line, which is empty.
    QTest::newRow("empty field: empty line") << "A\nB" << 0 << "" << "A\n\nB" << 1;
}

void TestCodeEditor::insertAddsLineAfterCurrent()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, newLine);
    editor->setPlainText(text);
    editor->setMode(ReadOnlyMode);
    placeCursor(editor, line, 0);

    EventLog log(editor);
    editor->insertAction->trigger();
    QPointer<QDialog> popup = editor->popupDialog;
    QVERIFY(popup);
    // Insert's field starts empty, unlike Edit's, which holds the selected line.
    QVERIFY(editor->popupLineEdit->text().isEmpty());
    answer(popup, typed);

    QCOMPARE(editor->toPlainText(), result);
    // The cursor ends at the start of the new line, with no selection.
    QCOMPARE(editor->textCursor().blockNumber(), newLine);
    QCOMPARE(editor->textCursor().positionInBlock(), 0);
    QVERIFY(!editor->textCursor().hasSelection());
    QVERIFY(editor->inserted);
    // One cursor move reaches the listeners, then Replace_over.
    QCOMPARE(log.events, QStringList({"cursor", "Replace_over"}));
    QTRY_VERIFY(!popup);
}

void TestCodeEditor::insertWidensGutter()
{
    // Selecting the ninth of nine lines means the insert makes ten lines, so the count reaches two
    // digits.
    editor->setPlainText(lines(9));
    selectLine(editor, 8);
    const int oneDigit = editor->lineNumberAreaWidth();
    editor->insertAction->trigger();
    answer(editor->popupDialog, "#10P1500");
    QCOMPARE(editor->blockCount(), 10);
    QVERIFY(editor->lineNumberAreaWidth() > oneDigit);
    // The viewport margin follows the wider gutter straight away.
    QCOMPARE(leftMargin(editor), editor->lineNumberAreaWidth());
}

void TestCodeEditor::replaceOnlyAsksTheWindow()
{
    // Replace only emits Replace_Key: the text stays the same and no pop-up opens, so the
    // listening window must do the replacing.
    editor->setPlainText(kFiveLines);
    selectLine(editor, 1);
    EventLog log(editor);
    editor->replaceAction->trigger();
    QCOMPARE(log.events, QStringList({"Replace_Key"}));
    QCOMPARE(editor->toPlainText(), kFiveLines);
    QVERIFY(!editor->popupDialog);
}

void TestCodeEditor::popupWindowProperties()
{
    editor->setPlainText(kFiveLines);
    selectLine(editor, 0);
    // Both commands are checked in one loop, and each pop-up is closed and gone before the next
    // one opens.
    for (QAction *action : {editor->editAction, editor->insertAction}) {
        action->trigger();
        QPointer<QDialog> popup = editor->popupDialog;
        QVERIFY(popup);
        QCOMPARE(popup->windowTitle(), action == editor->editAction ? QStringLiteral("Edit") : QStringLiteral("Insert"));
        // The pop-up has no parent, yet closedAndOrphanedPopups shows that deleting the editor's
        // window still removes it.
        QVERIFY(!popup->parent());
        QVERIFY(popup->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(popup->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(popup->findChild<QPushButton *>()->text(), QStringLiteral("OK"));
        QCOMPARE(popup->layout()->itemAt(0)->widget(), static_cast<QWidget *>(editor->popupLineEdit));
        QCOMPARE(popup->layout()->itemAt(1)->widget(), static_cast<QWidget *>(popup->findChild<QPushButton *>()));
        // With WA_QuitOnClose off, closing a pop-up never counts toward quitting the application.
        QVERIFY(!popup->testAttribute(Qt::WA_QuitOnClose));
        popup->close();
        QTRY_VERIFY(!popup);
    }
    // After both pop-ups have closed, the editor's pointers to the pop-up and its field are
    // cleared.
    QVERIFY(!editor->popupDialog);
    QVERIFY(!editor->popupLineEdit);
}

void TestCodeEditor::olderPopupActsOnItsOwnFieldAndLine_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("olderFirst");
    QTest::addColumn<QString>("result");
    // Older pop-up opened on line 1 (A), newer one on line 3 (B).
    QTest::newRow("edit, older OK first") << false << true << "A1\nL2\nB3\nL4";
    QTest::newRow("edit, newer OK first") << false << false << "A1\nL2\nB3\nL4";
    QTest::newRow("insert, older OK first") << true << true << "L1\nA1\nL2\nL3\nB3\nL4";
    QTest::newRow("insert, newer OK first") << true << false << "L1\nA1\nL2\nL3\nB3\nL4";
}

void TestCodeEditor::olderPopupActsOnItsOwnFieldAndLine()
{
    QFETCH(bool, insert);
    QFETCH(bool, olderFirst);
    QFETCH(QString, result);
    editor->setPlainText("L1\nL2\nL3\nL4");
    editor->setMode(ReadOnlyMode);
    QAction *command = insert ? editor->insertAction : editor->editAction;

    selectLine(editor, 0);
    command->trigger();
    // Two pop-ups are open at once, each bound to the line that was selected when it opened.
    QPointer<QDialog> older = editor->popupDialog;
    selectLine(editor, 2);
    command->trigger();
    QPointer<QDialog> newer = editor->popupDialog;
    QVERIFY(older && newer && older != newer);

    QSignalSpy over(editor, &CodeEditor::Replace_over);
    if (olderFirst) {
        answer(older, "A1");
        QVERIFY(newer && newer->isVisible());
        // Closing the older pop-up leaves popupDialog pointing to the newer one.
        QCOMPARE(editor->popupDialog, newer.data());
        answer(newer, "B3");
    } else {
        answer(newer, "B3");
        QVERIFY(older && older->isVisible());
        answer(older, "A1");
    }
    QCOMPARE(editor->toPlainText(), result);
    // Each OK emits exactly one Replace_over.
    QCOMPARE(over.count(), 2);
    QTRY_VERIFY(!older && !newer);
}

void TestCodeEditor::popupKeepsItsLineWhenCursorMoves()
{
    editor->setPlainText(kFiveLines);
    selectLine(editor, 1);
    editor->editAction->trigger();
    QPointer<QDialog> popup = editor->popupDialog;
    // The user goes on in the editor while the pop-up is open.
    selectLine(editor, 3);
    answer(popup, "#2P1234");
    QStringList expected = kFiveLines.split('\n');
    expected[1] = "#2P1234";
    QCOMPARE(editor->toPlainText(), expected.join('\n'));

    editor->insertAction->trigger();
    popup = editor->popupDialog;
    placeCursor(editor, 0, 2);
    answer(popup, "#9P999");
    expected.insert(4, "#9P999");
    QCOMPARE(editor->toPlainText(), expected.join('\n'));
}

void TestCodeEditor::twoEditsOfOneLine()
{
    editor->setPlainText(kFiveLines);
    selectLine(editor, 2);
    editor->editAction->trigger();
    QPointer<QDialog> first = editor->popupDialog;
    editor->editAction->trigger();
    QPointer<QDialog> second = editor->popupDialog;
    answer(first, "FIRST");
    answer(second, "SECOND");
    QStringList expected = kFiveLines.split('\n');
    expected[2] = "SECOND";
    QCOMPARE(editor->toPlainText(), expected.join('\n'));
}

void TestCodeEditor::popupOfRemovedLineChangesNothing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("how"); // 0 text replaced, 1 cleared, 2 line deleted with the break after it, 3 with the break before it
    for (bool insert : {false, true}) {
        const char *kind = insert ? "insert" : "edit";
        // addRow formats the row name, for example "edit: editor cleared".
        QTest::addRow("%s: other group loaded", kind) << insert << 0;
        QTest::addRow("%s: editor cleared", kind) << insert << 1;
        QTest::addRow("%s: line deleted with its break", kind) << insert << 2;
        QTest::addRow("%s: line deleted with the break before", kind) << insert << 3;
    }
}

void TestCodeEditor::popupOfRemovedLineChangesNothing()
{
    QFETCH(bool, insert);
    QFETCH(int, how);
    editor->setPlainText(kFiveLines);
    selectLine(editor, 2);
    (insert ? editor->insertAction : editor->editAction)->trigger();
    QPointer<QDialog> popup = editor->popupDialog;

    const QTextBlock block = editor->document()->findBlockByNumber(2);
    QTextCursor cut(editor->document());
    switch (how) {
    case 0:
        editor->setPlainText("#7P700\n#8P800\n#9P900");
        break;
    case 1:
        editor->clear();
        break;
    case 2:
        cut.setPosition(block.position());
        cut.setPosition(block.position() + block.length(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        break;
    case 3:
        cut.setPosition(block.position() - 1);
        cut.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        break;
    }
    // The text is recorded after the line has gone; the pop-up's OK must leave it exactly as it
    // is.
    const QString before = editor->toPlainText();
    QSignalSpy over(editor, &CodeEditor::Replace_over);
    answer(popup, "LOST");
    QCOMPARE(editor->toPlainText(), before);
    // No Replace_over, and inserted stays false, so listeners learn nothing happened.
    QCOMPARE(over.count(), 0);
    QVERIFY(!editor->inserted);
    QTRY_VERIFY(!popup);
}

void TestCodeEditor::closedAndOrphanedPopups()
{
    editor->setPlainText(kFiveLines);
    selectLine(editor, 0);
    editor->editAction->trigger();
    QPointer<QDialog> closed = editor->popupDialog;
    // Closing with the window button applies nothing and clears popupDialog.
    closed->close();
    QTRY_VERIFY(!closed);
    QVERIFY(!editor->popupDialog);
    QCOMPARE(editor->toPlainText(), kFiveLines);

    editor->insertAction->trigger();
    QPointer<QDialog> open = editor->popupDialog;
    QVERIFY(open);
    // Deleting the editor's window removes the open pop-up at once, without the event loop, hence
    // QVERIFY rather than QTRY. The pointers are nulled so that cleanup deletes nothing more.
    delete window;
    window = nullptr;
    editor = nullptr;
    QVERIFY(!open);
}

void TestCodeEditor::shortcuts_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("popupTitle"); // empty: no pop-up
    QTest::addColumn<int>("replaceKeys");
    QTest::newRow("Ctrl+E opens Edit") << true << int(Qt::Key_E) << "Edit" << 0;
    QTest::newRow("Ctrl+I opens Insert") << true << int(Qt::Key_I) << "Insert" << 0;
    QTest::newRow("Ctrl+R asks for Replace") << true << int(Qt::Key_R) << "" << 1;
    QTest::newRow("no Ctrl+E without the menu") << false << int(Qt::Key_E) << "" << 0;
    QTest::newRow("no Ctrl+I without the menu") << false << int(Qt::Key_I) << "" << 0;
    QTest::newRow("no Ctrl+R without the menu") << false << int(Qt::Key_R) << "" << 0;
}

void TestCodeEditor::shortcuts()
{
    QFETCH(bool, withMenu);
    QFETCH(int, key);
    QFETCH(QString, popupTitle);
    QFETCH(int, replaceKeys);
    // A window of its own: two editors with the commands in one window would
    // make the keys ambiguous.
    QWidget own;
    own.resize(400, 300);
    auto *ownEditor = new CodeEditor(&own, withMenu);
    ownEditor->setGeometry(0, 0, 300, 200);
    ownEditor->setPlainText(kFiveLines);
    selectLine(ownEditor, 1);
    // Three shortcuts exist with the commands, and none without them.
    QCOMPARE(ownEditor->findChildren<QShortcut *>().size(), withMenu ? 3 : 0);
    // A second widget in the same window, so the keys are tried both with the editor focused and
    // away from it.
    auto *elsewhere = new QLineEdit(&own);
    elsewhere->setGeometry(0, 250, 100, 20);
    own.show();
    own.activateWindow();
    // The shortcuts only fire in the active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(&own));

    QSignalSpy replace(ownEditor, &CodeEditor::Replace_Key);
    // The keys work wherever the focus is in the editor's window.
    for (QWidget *focus : {static_cast<QWidget *>(ownEditor), static_cast<QWidget *>(elsewhere)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
        if (popupTitle.isEmpty()) {
            QVERIFY(!ownEditor->popupDialog);
        } else {
            QPointer<QDialog> popup = ownEditor->popupDialog;
            QVERIFY(popup);
            QCOMPARE(popup->windowTitle(), popupTitle);
            QCOMPARE(ownEditor->popupLineEdit->text(), popupTitle == "Edit" ? kFiveLines.split('\n')[1] : QString());
            popup->close();
            QTRY_VERIFY(!popup);
            // Closing the pop-up can move activation away, so the window is reactivated before the
            // next key press.
            own.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&own));
        }
    }
    // Each of the two focus rounds emits replaceKeys signals.
    QCOMPARE(replace.count(), 2 * replaceKeys);
    // Every pop-up was closed without OK, so the text is unchanged.
    QCOMPARE(ownEditor->toPlainText(), kFiveLines);
}

// QTEST_MAIN builds the application object and runs each test slot, with init before it and
// cleanup after it.
QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
