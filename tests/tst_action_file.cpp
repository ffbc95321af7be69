// Export and Import of all action groups: the file Export writes, a round
// trip into a fresh window, cancelled dialogs, files that must change
// nothing (among them files too large to import), a failed export that
// keeps the old file, groups Export cannot write, and a window that keeps
// handling events while a long file is imported.
#include <csignal>
#include <sys/resource.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "boardport.h"
#include "codeeditor.h"
#include "fakeboard.h"
#include "file_choice.h"
#include "group_file.h"
#include "linkkit.h"
#include "many_groups.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

namespace {

// Number of groups Export writes: the tests expect ids 0 through 254 in the file, one value each,
// while a group id of 255 in a file is skipped on import without a message.
constexpr int kGroups = 255;

// Snapshot of every group slot, texts and aliases side by side; operator== lets a whole
// before-and-after comparison go through one QCOMPARE.
struct Store {
    QStringList texts;
    QStringList aliases;
    bool operator==(const Store &other) const { return texts == other.texts && aliases == other.aliases; }
};

// Copies all 256 slots, one more than a file carries, so a stray write to slot 255 would also show
// up as a difference.
Store storeOf(const Widget *w)
{
    Store s;
    for (int g = 0; g < 256; ++g) {
        s.texts << w->groupText[g];
        s.aliases << w->groupAlias[g];
    }
    return s;
}

// A failed open records a test failure but returns only from this helper, so the calling test goes
// on and fails on its later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file reads as an empty array, which the failed-export test compares
// against when the target folder never existed.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets at most `bytes` be written to any file of this process while alive.
class FileSizeLimit
{
public:
    // The old limit and SIGXFSZ handler are saved before anything changes so the destructor can
    // put both back. Ignoring SIGXFSZ makes a write past the limit fail with an error instead of
    // the signal's default action ending the test process; only the soft limit is lowered, the
    // hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Runs at the end of the enclosing scope, so only the writes inside that scope are capped;
    // reading the result afterwards and cleanup run under the old limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// Each test gets a fresh world, a window with three tiles and a new temporary folder from init,
// and cleanup undoes all three, so no file or chooser answer carries over between tests.
class TestActionFile : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportRightAfterStart();
    void roundTripIntoAFreshWindow();
    void cancelledDialogsDoNothing();
    void importShowsEachGroup();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void exportNamesTheGroupItCannotWrite_data();
    void exportNamesTheGroupItCannotWrite();
    void importHandlesEventsAsItGoes();

private:
    // Answers the next file dialogs with `path` and records what they asked.
    void answerDialogs(const QString &path);

    // Created per test and deleted in cleanup, which removes the folder with its files; the
    // cancelled-dialog test relies on it starting with no files.
    QTemporaryDir *dir = nullptr;
    // Every question the file chooser received, in order, so tests can check how many dialogs were
    // shown and what each asked for.
    QList<kalovan::FileQuestion> asked;
};

void TestActionFile::init()
{
    startWorld();
    w = motionkit::makeWindowWithTiles(*world, 3);
    w->ui->sysViewer->clear();
    dir = new QTemporaryDir;
    asked.clear();
}

void TestActionFile::cleanup()
{
    // Resetting the chooser first drops the lambda that captures this test object, before the
    // folder and the world go away.
    kalovan::setFileChooser({});
    delete dir;
    dir = nullptr;
    endWorld();
}

void TestActionFile::answerDialogs(const QString &path)
{
    // The path is captured by value and returned for every question until the chooser is reset; an
    // empty path is how the cancelled-dialog test answers a dismissed dialog.
    kalovan::setFileChooser([this, path](const kalovan::FileQuestion &question) {
        asked.append(question);
        return path;
    });
}

void TestActionFile::exportRightAfterStart()
{
    const QString path = dir->filePath("groups.xml");
    answerDialogs(path);
    QTest::mouseClick(w->ui->btnSave, Qt::LeftButton);

    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().save);
    QCOMPARE(asked.first().title, QStringLiteral("Save File"));
    QCOMPARE(asked.first().startPath, QStringLiteral("."));
    QCOMPARE(asked.first().filter, QStringLiteral("Text Files(*.xml)"));
    // Saving leaves lastFilePath at its start value, "."; only a successful import sets it, as the
    // round trip shows.
    QCOMPARE(w->lastFilePath, QStringLiteral("."));

    const QByteArray bytes = readFile(path);
    // The exact start of the file: the declaration with UTF-8, the root element, four spaces of
    // indentation per level, and the value element on its own line inside each group.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zembrix>\n    <Group id=\"0\" alias=\"\">\n"
                             "        <value></value>\n    </Group>\n"));
    // Walks the whole file to collect each group's id in document order and check that every alias
    // and every value of a fresh window is empty.
    QXmlStreamReader xml(bytes);
    QStringList ids;
    int values = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Group")) {
            ids << xml.attributes().value("id").toString();
            QCOMPARE(xml.attributes().value("alias").toString(), QString());
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("value")) {
            ++values;
            QCOMPARE(xml.readElementText(), QString());
        }
    }
    // No parse error after reaching the end means the file is well-formed throughout, not only at
    // its start.
    QVERIFY(!xml.hasError());
    QStringList expected;
    for (int g = 0; g < kGroups; ++g)
        expected << QString::number(g);
    QCOMPARE(ids, expected);
    QCOMPARE(values, kGroups);
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestActionFile::roundTripIntoAFreshWindow()
{
    int last = -1;
    // Every fourth group from 1 on (1, 5, 9 and so on) stays empty with no alias, so the file
    // mixes empty and filled groups; the last filled one is 254, since 253 is skipped.
    for (int g = 0; g < kGroups; ++g) {
        if (g % 4 == 1)
            continue; // empty groups, without alias
        // Each text names tile g%3+1 at position 600+g and adds XML specials, quotes and non-Latin
        // characters that Export must escape and encode; for g = 254 the first line is
        // "#3P854T100".
        w->groupText[g] = QStringLiteral("#%1P%2T100\n#2P1500D5 <&> \"'\u00e9\u4e2d").arg(g % 3 + 1).arg(600 + g);
        // Odd groups carry an alias with &, < and > around a non-Latin symbol; even ones have
        // none, so group 254 has an empty alias.
        w->groupAlias[g] = g % 2 ? QStringLiteral("alias %1 & <%2>").arg(g).arg(QChar(0x263A)) : QString();
        last = g;
    }
    const Store written = storeOf(w);
    const QString path = dir->filePath("round.xml");
    answerDialogs(path);
    QTest::mouseClick(w->ui->btnSave, Qt::LeftButton);

    // A new window, checked empty first, so everything compared after the load can only come from
    // the file.
    w = motionkit::makeWindowWithTiles(*world, 3);
    w->ui->sysViewer->clear();
    const Store empty{QStringList(256, QString()), QStringList(256, QString())};
    QCOMPARE(storeOf(w), empty);
    QTest::mouseClick(w->ui->btnLoad, Qt::LeftButton);

    QCOMPARE(storeOf(w), written);
    // The current group after the load is the last group the file filled, 254, and its text, alias
    // and first move are shown: servo index 254%3 = 2 (the "#3" tile) reads 600+254 = 854.
    QCOMPARE(w->getGroupAG(), last);
    QCOMPARE(w->comSender->toPlainText(), written.texts.at(last));
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), written.aliases.at(last));
    QCOMPARE(w->servo[last % 3]->getValue(), 600 + last);
    // Unlike Export, a successful Import remembers the path of the file it read.
    QCOMPARE(w->lastFilePath, path);
    // Two questions in all: the save dialog of the first window and the open dialog of the second.
    QCOMPARE(asked.size(), 2);
    QVERIFY(!asked.last().save);
    QCOMPARE(asked.last().title, QStringLiteral("Open File"));
    QCOMPARE(asked.last().startPath, QStringLiteral("."));
    QCOMPARE(asked.last().filter, QStringLiteral("Text Files(*.xml)"));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestActionFile::cancelledDialogsDoNothing()
{
    w->groupText[2] = "#1P1000T5";
    const Store before = storeOf(w);
    // An empty path stands for a dismissed dialog: neither click may change groups, write a file,
    // set lastFilePath or log anything.
    answerDialogs(QString());
    QTest::mouseClick(w->ui->btnSave, Qt::LeftButton);
    QTest::mouseClick(w->ui->btnLoad, Qt::LeftButton);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(storeOf(w), before);
    QCOMPARE(w->lastFilePath, QStringLiteral("."));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestActionFile::importShowsEachGroup()
{
    // The port is opened here so that the tile moves the import causes reach the fake board.
    QVERIFY(world->openPort());
    w->groupText[9] = "#3P700T5";
    w->groupAlias[9] = "kept";
    const QString path = dir->filePath("two.xml");
    // Groups arrive out of order (7, 3, 4); group 7's value has blank lines around its text, group
    // 4's value is only spaces, and group 9 is not in the file at all.
    writeFile(path, "<?xml version=\"1.0\"?>\n<Zembrix>\n"
                    "<Group id=\"7\" alias=\"seven\"><value>\n\n#1P1100#2P1200T100\n#1P1300T5\n\n</value></Group>\n"
                    "<Group id=\"3\" alias=\"three\"><value>#1P900T10</value></Group>\n"
                    "<Group id=\"4\" alias=\"four\"><value>  </value></Group>\n"
                    "</Zembrix>\n");
    answerDialogs(path);
    QTest::mouseClick(w->ui->btnLoad, Qt::LeftButton);

    // Blank lines at both ends are dropped while the line break between the two lines stays.
    QCOMPARE(w->groupText[7], QStringLiteral("#1P1100#2P1200T100\n#1P1300T5"));
    QCOMPARE(w->groupAlias[7], QStringLiteral("seven"));
    QCOMPARE(w->groupText[3], QStringLiteral("#1P900T10"));
    QCOMPARE(w->groupAlias[3], QStringLiteral("three"));
    // A value holding only spaces empties the group, and its alias "four" is dropped with it.
    QCOMPARE(w->groupText[4], QString());
    QCOMPARE(w->groupAlias[4], QString());
    QCOMPARE(w->groupText[9], QStringLiteral("#3P700T5"));
    QCOMPARE(w->groupAlias[9], QStringLiteral("kept"));
    // Group 4 comes last in the file but is blank, so the current group ends on 3, the last group
    // with text.
    QCOMPARE(w->getGroupAG(), 3);
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("three"));
    // Each group shown drives the tiles from its first line only: group 7 sets tile 1 to 1100 and
    // tile 2 to 1200 (its second line, #1P1300, moves nothing), then group 3 sets tile 1 to 900.
    QCOMPARE(motionkit::tileValues(w, 2), QList<int>({900, 1200}));
    // No line goes to the board; the tiles' own moves do, marked in the group
    // current at the time.
    const QByteArray moves("#1P1100\r\n#2P1200\r\n#1P900\r\n");
    // Waits for the three moves, then spins a little longer so any extra byte sent afterwards
    // would break the exact comparison.
    QVERIFY(board->waitForBytes(moves.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), moves);
    // Tile 2 last moved while group 7 was current and tile 1 while group 3 was, so each mark lands
    // in that group's row.
    QCOMPARE(w->changed[7][1], 1);
    QCOMPARE(w->changed[3][0], 1);
}

void TestActionFile::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "-": no file; "+": a file one byte larger than allowed
    QTest::addColumn<QString>("message");  // the log line, if any
    const QString notValid = QStringLiteral("File content is not valid !");
    // Lacks the closing root tag, so rows append either more groups or a break after it.
    const QByteArray good = "<Zembrix><Group id=\"1\" alias=\"new\"><value>#1P600T5</value></Group>";
    QTest::newRow("wrong root") << QByteArray("<Other><Group id=\"1\" alias=\"new\"><value>#1P600T5</value></Group></Other>")
                                << notValid;
    // Ids outside 0 to 254 and non-numbers are all skipped: the import ends with nothing changed
    // and no log line.
    QTest::newRow("only bad ids") << QByteArray("<Zembrix><Group id=\"255\" alias=\"a\"><value>#1P600</value></Group>"
                                                "<Group id=\"x\" alias=\"b\"><value>#1P700</value></Group>"
                                                "<Group id=\"-3\" alias=\"c\"><value>#1P800</value></Group></Zembrix>")
                                  << QString();
    QTest::newRow("truncated") << good + "<Group id=\"2\" alias=\"\"><value>#1P7" << notValid;
    // The groups before the break are well-formed, yet none is applied: a file is taken whole or
    // not at all.
    QTest::newRow("broken after good groups") << good + "</Group></Zembrix>" << notValid;
    QByteArray junk;
    // 89 and 256 share no factor, so each run of 256 indices gives every byte value once; 1024
    // bytes cover them four times.
    for (int i = 0; i < 1024; ++i)
        junk.append(char((i * 89 + 13) % 256));
    QTest::newRow("binary junk") << junk << notValid;
    QTest::newRow("empty file") << QByteArray() << notValid;
    QTest::newRow("missing file") << QByteArray("-") << notValid;
    QTest::newRow("larger than 255 full groups")
        << QByteArray("+")
        << "Import refused: the file is larger than 255 action groups can need; no group was changed.";
    // The text is padded with '0' to one character past kMaxGroupTextLength, so only its length is
    // wrong; the message names group 9.
    QTest::newRow("a group text too long")
        << good + "<Group id=\"9\" alias=\"\"><value>"
               + QByteArray("#1P1500T5").leftJustified(kalovan::kMaxGroupTextLength + 1, '0')
               + "</value></Group></Zembrix>"
        << "Import refused: group 9 in the file is longer than an action group can be; no group was changed.";
    // The same for an alias one character past kMaxGroupAliasLength; both refusals share one
    // message naming the group.
    QTest::newRow("an alias too long")
        << good + "<Group id=\"30\" alias=\"" + QByteArray(kalovan::kMaxGroupAliasLength + 1, 'x')
               + "\"><value>#1P700T5</value></Group></Zembrix>"
        << "Import refused: group 30 in the file is longer than an action group can be; no group was changed.";
}

void TestActionFile::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Group 1 is current with a known text and alias, and group 200 is filled too, so a partial
    // import would show in the store or in the current group's editor and alias field.
    motionkit::chooseGroup(w, 1, "#1P1000T5", "old");
    w->groupText[200] = "#2P900D5";
    const Store before = storeOf(w);
    const QString path = dir->filePath("bad.xml");
    // The two sentinel rows: "+" makes a sparse oversized file, "-" leaves no file at the path.
    if (bytes == "+") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kalovan::kMaxGroupFileBytes + 1)); // sparse: takes no room
    } else if (bytes != "-") {
        writeFile(path, bytes);
    }
    answerDialogs(path);
    QTest::mouseClick(w->ui->btnLoad, Qt::LeftButton);

    QCOMPARE(storeOf(w), before);
    QCOMPARE(w->getGroupAG(), 1);
    QCOMPARE(w->comSender->toPlainText(), QStringLiteral("#1P1000T5"));
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("old"));
    QCOMPARE(linkkit::logLines(w), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestActionFile::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("missingFolder");
    QTest::newRow("the disk refuses the bytes") << false;
    QTest::newRow("a folder that does not exist") << true;
}

void TestActionFile::failedExportKeepsTheOldFile()
{
    QFETCH(bool, missingFolder);
    // 255 groups of about ten characters each make the new file far larger than the 1000-byte cap
    // below.
    for (int g = 0; g < kGroups; ++g)
        w->groupText[g] = QStringLiteral("#1P%1T100").arg(1000 + g);
    const QString path = missingFolder ? dir->filePath("nowhere/groups.xml") : dir->filePath("groups.xml");
    const QByteArray old = "<Zembrix><Group id=\"0\" alias=\"\"><value>#1P1500</value></Group></Zembrix>";
    // The old file is written before the cap applies; with a missing folder no file exists and
    // none may appear.
    if (!missingFolder)
        writeFile(path, old);
    answerDialogs(path);
    {
        // Only the click runs under the cap, so the export's writes fail while the test's own
        // reads and the later cleanup are unaffected.
        FileSizeLimit limit(1000); // the new file needs far more
        QTest::mouseClick(w->ui->btnSave, Qt::LeftButton);
    }
    QCOMPARE(readFile(path), missingFolder ? QByteArray() : old);
    // Lists only files at the folder's top level: no second or leftover file may remain beside the
    // old one.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), missingFolder ? QStringList() : QStringList{"groups.xml"});
    QCOMPARE(linkkit::logLines(w),
             QStringList{QStringLiteral("Export failed: the file %1 could not be written.").arg(path)});
}

void TestActionFile::exportNamesTheGroupItCannotWrite_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("message");
    // A control character in the second line of group 12's text, which XML 1.0 cannot hold; the
    // message gives group, line and code point.
    QTest::newRow("U+0001 in a text") << 12 << "#1P1500T100\n#2P8" + QString(QChar(1)) + "00T5" << "twelve"
                                      << "Export failed: group 12, line 2 holds a character (U+0001) that an "
                                         "action-group file cannot hold; nothing was written.";
    // A form feed in group 40's alias, also outside what XML 1.0 allows; the message names the
    // alias rather than a line.
    QTest::newRow("form feed in an alias") << 40 << "#1P1500T100" << "page\fbreak"
                                           << "Export failed: the alias of group 40 holds a character (U+000C) "
                                              "that an action-group file cannot hold; nothing was written.";
}

void TestActionFile::exportNamesTheGroupItCannotWrite()
{
    QFETCH(int, group);
    QFETCH(QString, text);
    QFETCH(QString, alias);
    QFETCH(QString, message);
    for (int g = 0; g < kGroups; ++g)
        w->groupText[g] = QStringLiteral("#1P%1T100").arg(1000 + g);
    // One bad group among 255 good ones; the old file must stay byte for byte and no other file
    // appear, so nothing at all may be written.
    w->groupText[group] = text;
    w->groupAlias[group] = alias;
    const QString path = dir->filePath("groups.xml");
    const QByteArray old = "<Zembrix><Group id=\"0\" alias=\"\"><value>#1P1500</value></Group></Zembrix>";
    writeFile(path, old);
    answerDialogs(path);
    QTest::mouseClick(w->ui->btnSave, Qt::LeftButton);
    QCOMPARE(linkkit::logLines(w), QStringList{message});
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"groups.xml"});
}

void TestActionFile::importHandlesEventsAsItGoes()
{
    // A long file whose final group, 254 with alias "last", is the one the test watches for.
    const QByteArray xml =
        testkit::manyGroups(3000, "<Group id=\"254\" alias=\"last\"><value>#3P2222T7</value></Group>");
    const QString path = dir->filePath("long.xml");
    writeFile(path, xml);
    answerDialogs(path);

    // A call queued before the import queues itself again at each turn the
    // window's events get, until the file's last group is in.
    const QString last = QStringLiteral("#3P2222T7");
    int turnsBeforeTheEnd = 0;
    // Returning false stops the requeueing once group 254 holds its text; every earlier turn is
    // counted.
    const testkit::EventTurns turns([&] {
        if (w->groupText[254] == last)
            return false;
        ++turnsBeforeTheEnd;
        return true;
    });
    QTest::mouseClick(w->ui->btnLoad, Qt::LeftButton);

    QCOMPARE(w->groupText[254], last);
    QCOMPARE(w->getGroupAG(), 254);
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("last"));
    // At least ten turns before the last group was in means the window handled events during the
    // import, not only after it; the count is printed if the check fails.
    QVERIFY2(turnsBeforeTheEnd >= 10, qPrintable(QString::number(turnsBeforeTheEnd)));
}

QTEST_MAIN(TestActionFile)
#include "tst_action_file.moc"
