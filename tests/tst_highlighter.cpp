// The syntax highlighter: colours per theme, comments within and across lines.
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "highlighter.h"
#include "testkit.h"

namespace {

// One letter per character of a line: c dark cyan, m dark magenta, r red,
// '.' no colour of its own, ? any other colour.
QString colourMap(const QTextBlock &block)
{
    // The map starts as one '.' per character, and each format range then overwrites its span. For
    // "G1F3" in Light, the ranges give 'c' at 0 and 2 and 'm' at 1 and 3, so the map is "cmcm".
    QString map(block.text().size(), QLatin1Char('.'));
    // The highlighter's formats for this block are read back from the format ranges of the block's
    // layout.
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        QChar letter = QLatin1Char('.');
        // A range without a foreground brush stays '.', so the comment format, which has no
        // properties, leaves comment text as '.'.
        if (range.format.hasProperty(QTextFormat::ForegroundBrush)) {
            const QRgb rgb = range.format.foreground().color().rgb();
            // Colours are compared by rgb() only, so alpha plays no part in the letter chosen.
            if (rgb == qRgb(0, 128, 128))
                letter = QLatin1Char('c');
            else if (rgb == qRgb(128, 0, 128))
                letter = QLatin1Char('m');
            else if (rgb == qRgb(255, 0, 0))
                letter = QLatin1Char('r');
            else
                letter = QLatin1Char('?');
        }
        // Spans are clipped to the line's length. Later ranges overwrite earlier ones where they
        // overlap, so the order of the ranges decides the letter.
        for (int i = range.start; i < range.start + range.length && i < map.size(); ++i)
            map[i] = letter;
    }
    return map;
}

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rulesAndPatterns();
    void coloursByThemeAndComment_data();
    void coloursByThemeAndComment();
    void followsEdits();
    void attachedBySetting_data();
    void attachedBySetting();
};

void TestHighlighter::init()
{
    // QTest runs init before every test function, so this setting holds for each test in the
    // class.
    testkit::failOnConnectWarnings();
}

void TestHighlighter::rulesAndPatterns()
{
    QTextDocument document;
    // The highlighter is created with the document as its parent, which the next two checks rely
    // on.
    auto *highlighter = new Highlighter(&document, QStringLiteral("Light"));
    QCOMPARE(highlighter->document(), &document);
    QCOMPARE(highlighter->parent(), &document);
    // There are exactly two rules: command characters first, then digits.
    QCOMPARE(highlighter->rules.size(), 2);
    for (const HighlightingRule &rule : highlighter->rules) {
        QVERIFY(rule.pattern.isValid());
        QCOMPARE(rule.pattern.caseSensitivity(), Qt::CaseSensitive);
        QCOMPARE(rule.pattern.patternSyntax(), QRegExp::RegExp);
    }
    // Inside the brackets the commas are literal members of the class, which is why a comma is
    // coloured like '#' in the data rows below.
    QCOMPARE(highlighter->rules[0].pattern.pattern(), QStringLiteral("(?=)+[\\#,P,D,T,G,F]+(?=)"));
    QCOMPARE(highlighter->rules[1].pattern.pattern(), QStringLiteral("(?=)+[0-9]+(?=)"));
    QCOMPARE(highlighter->commentStartPattern.pattern(), QStringLiteral("/\\*"));
    QCOMPARE(highlighter->commentEndPattern.pattern(), QStringLiteral("\\*/"));
    // With no properties, comment text gets no colour of its own.
    QVERIFY(highlighter->commentFormat.properties().isEmpty());

    // The document owns its highlighter.
    QPointer<Highlighter> guard(highlighter);
    {
        QTextDocument owner;
        // Leaving the scope destroys the document, and with it the highlighter, so the QPointer
        // becomes null.
        guard = new Highlighter(&owner);
    }
    QVERIFY(!guard);
}

void TestHighlighter::coloursByThemeAndComment_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<QList<int>>("states");

    // The pose is 22 characters long. In Light, command characters are dark cyan and digits are
    // dark magenta, so "#1P1500" maps to "cmcmmmm".
    const QString pose = QStringLiteral("#1P1500#2P800T1000D500");
    QTest::newRow("Light pose") << "Light" << pose << QStringList{"cmcmmmmcmcmmmcmmmmcmmm"} << QList<int>{0};
    // Dark keeps command characters dark cyan but colours digits red.
    QTest::newRow("Dark pose") << "Dark" << pose << QStringList{"crcrrrrcrcrrrcrrrrcrrr"} << QList<int>{0};
    // Theme "1" colours nothing, yet it still tracks comments, as the last row shows.
    QTest::newRow("theme 1: nothing coloured") << "1" << pose << QStringList{QString(22, '.')} << QList<int>{0};
    // Theme names are matched by case, so "light" colours nothing.
    QTest::newRow("theme spelt in lower case") << "light" << pose << QStringList{QString(22, '.')} << QList<int>{0};
    QTest::newRow("group list line") << "Light" << "G1F3" << QStringList{"cmcm"} << QList<int>{0};
    QTest::newRow("Dark group list line") << "Dark" << "G12F3" << QStringList{"crrcr"} << QList<int>{0};
    QTest::newRow("comma is a command character") << "Light" << "#1,P5" << QStringList{"cmccm"} << QList<int>{0};
    // Lower case 'p', 'S', '~' and the blank are not command characters, but every digit is still
    // coloured.
    QTest::newRow("lower case, S, tilde, blank") << "Light" << "p1S2~3 4" << QStringList{".m.m.m.m"}
                                                 << QList<int>{0};
    QTest::newRow("comment inside a line") << "Light" << "#1P1500/*note*/T100"
                                           << QStringList{"cmcmmmm........cmmm"} << QList<int>{0};
    QTest::newRow("slash star slash is a whole comment") << "Light" << "/*/#1" << QStringList{"...cm"}
                                                          << QList<int>{0};
    QTest::newRow("end marker alone has no effect") << "Light" << "#1*/#2" << QStringList{"cm..cm"}
                                                     << QList<int>{0};
    // The first comment closes; the second opens and runs to the end of the line, leaving the
    // block state 1.
    QTest::newRow("two comments on a line, second open") << "Dark" << "/*x*/#1/*y"
                                                         << QStringList{".....cr..."} << QList<int>{1};
    QTest::newRow("comment across lines")
        << "Light" << "#1P5/*a\n#2P6\nb*/#3\n#4" << QStringList{"cmcm...", "....", "...cm", "cm"}
        << QList<int>{1, 1, 0, 0};
    QTest::newRow("theme 1 keeps comment states") << "1" << "/*\n#1" << QStringList{"..", ".."}
                                                  << QList<int>{1, 1};
}

void TestHighlighter::coloursByThemeAndComment()
{
    QFETCH(QString, theme);
    QFETCH(QString, text);
    QFETCH(QStringList, maps);
    QFETCH(QList<int>, states);
    QTextDocument document;
    // As in an editor: a document announces its changes once it has a layout.
    document.documentLayout();
    // The highlighter is attached before setPlainText, so setting the text highlights every block.
    new Highlighter(&document, theme);
    document.setPlainText(text);
    // There is one map and one state per block, so the row's list sizes must match the line count.
    QCOMPARE(document.blockCount(), maps.size());
    QStringList got;
    QList<int> gotStates;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        got.append(colourMap(block));
        // userState is 1 where a comment is still open at the end of the line and 0 otherwise.
        gotStates.append(block.userState());
    }
    QCOMPARE(got, maps);
    QCOMPARE(gotStates, states);
}

void TestHighlighter::followsEdits()
{
    // Opening a comment re-colours the lines below it; closing it again
    // brings their colours back.
    QTextDocument document;
    document.documentLayout();
    // The text exists before the highlighter is attached, so the first colours may not be there at
    // once; QTRY_COMPARE waits for them.
    document.setPlainText(QStringLiteral("#1P5\n#2P6\n#3P7"));
    new Highlighter(&document, QStringLiteral("Light"));
    QTRY_COMPARE(colourMap(document.findBlockByNumber(0)), QStringLiteral("cmcm"));
    QCOMPARE(colourMap(document.findBlockByNumber(2)), QStringLiteral("cmcm"));

    QTextCursor cursor(document.findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("/*"));
    QCOMPARE(colourMap(document.findBlockByNumber(1)), QStringLiteral("...."));
    QCOMPARE(colourMap(document.findBlockByNumber(2)), QStringLiteral("...."));

    cursor = QTextCursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("*/"));
    QCOMPARE(colourMap(document.findBlockByNumber(1)), QStringLiteral("......"));
    QCOMPARE(colourMap(document.findBlockByNumber(2)), QStringLiteral("cmcm"));
    QCOMPARE(document.findBlockByNumber(2).userState(), 0);
}

void TestHighlighter::attachedBySetting_data()
{
    QTest::addColumn<QVariant>("value"); // invalid: key missing
    QTest::addColumn<bool>("attached");
    // Only a missing key, an empty string or exactly "true" attach a highlighter; "True" and "1"
    // do not.
    QTest::newRow("missing") << QVariant() << true;
    QTest::newRow("empty") << QVariant(QString()) << true;
    QTest::newRow("true") << QVariant("true") << true;
    QTest::newRow("false") << QVariant("false") << false;
    QTest::newRow("True") << QVariant("True") << false;
    QTest::newRow("1") << QVariant("1") << false;
}

void TestHighlighter::attachedBySetting()
{
    QFETCH(QVariant, value);
    QFETCH(bool, attached);
    // A fresh temporary directory gives each row its own empty ini file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // An invalid QVariant stands for a missing key, so nothing is written.
    if (value.isValid())
        settings.setValue(QStringLiteral("HighlightInstruction"), value);

    QTextDocument document;
    Highlighter *highlighter = highlightIfEnabled(&document, settings, QStringLiteral("Dark"));
    QCOMPARE(highlighter != nullptr, attached);
    // findChild returns nullptr when nothing is attached, so this also shows that no stray
    // highlighter was created.
    QCOMPARE(document.findChild<Highlighter *>(), highlighter);
    if (highlighter) {
        QCOMPARE(highlighter->document(), &document);
        // The theme given is the one it colours with.
        QCOMPARE(highlighter->numberFormat.foreground().color(), QColor(Qt::red));
    }
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
