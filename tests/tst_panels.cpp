// The default panel (grid, channel flags, dragging, Save and Load Panel) and
// the eight robot panels (joint keys, cells, colours, boxes, links).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProcess>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include "appsettings.h"
#include "boardport.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using SettingKeys = QMap<QString, QVariant>;
using Cell = QList<int>;

namespace {

// The stylesheet a tile's frame is expected to carry, with %1, %2 and %3 taking the red, green and
// blue parts through arg(). Comparisons against frame->styleSheet() are exact, so the runs of
// spaces inside the string are part of what must match.
const QString kFrameTemplate = QStringLiteral(
    "*{background-color:qlineargradient(spread:pad,                        x1:0.5,y1:0,x2:0.5,y2:1,stop:0"
    "                        rgba(%1,%2,%3,255) );                        border-radius:15px;}");

// A line the settings reader cannot parse (it has no "="), as a hand edit
// may leave one.
const QByteArray kFileWithABadLine = "[General]\nPanel=Default\nthis line has no equals sign\n";

// Writes the bytes exactly as given, without QSettings, so the file can hold text QSettings itself
// would never write. The parent folder is made first, and Truncate drops anything an earlier write
// left.
void writeRawSettings(const QString &file, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // A failed QVERIFY here records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
}

// The file's lines as they are on disk (a settings object in this process
// would answer from what the process has set, written or not).
QStringList linesOnDisk(const QString &file)
{
    QFile in(file);
    // A missing or unreadable file gives an empty list, which contains no expected line.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // A trailing newline leaves a last empty entry. For example, kFileWithABadLine splits into
    // four entries, and joining them with '\n' gives back the same bytes, trailing newline
    // included.
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
}

// Makes a file that the program can neither change nor replace, for as long as
// it lives. The file system's immutable flag holds even for root, but setting
// it takes that privilege and a file system that has the flag; without it the
// file and its folder are made read-only instead, which holds for anyone but
// root. isSet() tries the writes to tell whether either took.
class UnwritableFile
{
public:
    // The immutable flag is tried first. QProcess::execute gives the exit code, or a negative
    // number when chattr cannot start or crashes, so only 0 counts as set.
    explicit UnwritableFile(const QString &file) : m_file(file), m_dir(QFileInfo(file).absolutePath())
    {
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_file}) == 0;
        if (m_immutable)
            return;
        // Both permission sets are saved before any change, so the destructor can put them back.
        m_filePermissions = QFile::permissions(m_file);
        m_dirPermissions = QFile::permissions(m_dir);
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadUser);
        // The folder keeps read and execute so the file can still be reached and read. Losing
        // write stops new entries and renames in the folder.
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    }
    // Undoes whichever of the two ways the constructor took.
    ~UnwritableFile()
    {
        if (m_immutable) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_file});
            return;
        }
        QFile::setPermissions(m_dir, m_dirPermissions);
        QFile::setPermissions(m_file, m_filePermissions);
    }
    // Opening with Append probes whether the content can change without truncating it, so a probe
    // that works leaves the file as it was.
    bool isSet() const
    {
        QFile existing(m_file);
        if (existing.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        if (m_immutable) // nothing can be renamed over it either
            return true;
        // On the permissions path, making a new entry in the folder tests whether the folder still
        // takes writes. That is what replacing the file by rename would need.
        QFile fresh(m_dir + QStringLiteral("/write-probe"));
        if (fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The probe entry is removed at once, so the folder ends as it began.
            fresh.remove();
            return false;
        }
        return true;
    }

private:
    QString m_file;
    QString m_dir;
    bool m_immutable = false;
    QFile::Permissions m_filePermissions;
    QFile::Permissions m_dirPermissions;
};

// Gives null when the panel widget's layout is not a grid; callers check with QVERIFY.
QGridLayout *panelGrid(Widget *w)
{
    return qobject_cast<QGridLayout *>(w->ui->Servowidget->layout());
}

// Counts only Servo widgets, so group boxes and any other grid items are left out.
int tileItems(QGridLayout *grid)
{
    int count = 0;
    for (int i = 0; i < grid->count(); ++i)
        if (qobject_cast<Servo *>(grid->itemAt(i)->widget()))
            ++count;
    return count;
}

// The decorative boxes of a panel, in grid order: cell and style of each, and
// the style of the box nested in it (empty when none).
struct Box {
    // The box's place as row, column, rows and columns, as testkit::gridCell gives it.
    Cell cell;
    QString style;
    QString innerStyle;
    // QCOMPARE of two QList<Box> needs this.
    bool operator==(const Box &o) const
    {
        return cell == o.cell && style == o.style && innerStyle == o.innerStyle;
    }
};

// Only group boxes placed straight in the grid are listed. Anything nested deeper shows up only
// through innerStyle.
QList<Box> boxesOf(QGridLayout *grid)
{
    QList<Box> boxes;
    for (int i = 0; i < grid->count(); ++i) {
        auto *box = qobject_cast<QGroupBox *>(grid->itemAt(i)->widget());
        if (!box)
            continue;
        QString inner;
        // An inner style is read only when the box's layout is a grid holding exactly one item,
        // and that item is a group box. Any other case leaves inner empty.
        if (auto *nested = qobject_cast<QGridLayout *>(box->layout())) {
            if (nested->count() == 1)
                if (auto *innerBox = qobject_cast<QGroupBox *>(nested->itemAt(0)->widget()))
                    inner = innerBox->styleSheet();
        }
        // A box with a title would show it: make it differ from every expectation.
        const QString style = box->title().isEmpty() ? box->styleSheet() : QStringLiteral("titled");
        boxes.append({testkit::gridCell(grid, box), style, inner});
    }
    return boxes;
}

// Each expected box style is compared exactly, space runs included. kSpiderBody and kTop share a
// colour but differ in the length of the run (34 against 36) and in the radius.
const QString kSpiderBody = QStringLiteral("*{background-color: rgb(85, 170, 255);") + QString(34, ' ')
                            + QStringLiteral("border-radius:15px;}");
const QString kSpiderInner = QStringLiteral("*{background-color: rgb(0, 200, 255);") + QString(34, ' ')
                             + QStringLiteral("border-radius:15px;}");
const QString kBar = QStringLiteral("*{background-color: rgb(120, 120, 120);") + QString(36, ' ')
                     + QStringLiteral("border-radius:1px;}");
const QString kTop = QStringLiteral("*{background-color: rgb(85, 170, 255);") + QString(36, ' ')
                     + QStringLiteral("border-radius:10px;}");
const QString kTopInner = QStringLiteral("*{background-color: rgb(0, 200, 255);") + QString(36, ' ')
                          + QStringLiteral("border-radius:5px;}");

// Expected joints of a robot: "row,column,rows,columns,R,G,B" per joint.
struct RobotCase {
    // The value written under the "Panel" key, also used as the data row name.
    const char *panel;
    // Joint j's key is this prefix followed by j, for example "Spider8DOF3" for joint 3.
    const char *prefix;
    // Space-separated, one entry per joint, with joint j at entry j-1.
    const char *joints;
};

// For example, the first 8-DOF Spider entry "0,0,2,1,100,200,200" expects joint 1 at row 0, column
// 0, spanning 2 rows and 1 column, with frame colour 100,200,200. The number of entries sets how
// many joint keys robotPanelLayout writes.
const RobotCase kRobotCases[] = {
    {"8-DOF Spider", "Spider8DOF",
     "0,0,2,1,100,200,200 1,2,2,1,100,200,200 7,2,2,1,100,200,100 8,0,3,1,100,200,100 0,31,2,1,200,0,100 "
     "1,29,2,1,200,2,100 7,29,2,1,255,160,160 8,31,2,1,255,160,160"},
    {"18-DOF Spider", "Spider18DOF",
     "1,0,3,1,100,200,200 0,2,3,1,100,200,200 1,4,3,1,100,200,200 4,0,3,1,100,200,100 3,2,3,1,100,200,100 "
     "4,4,3,1,100,200,100 7,0,3,1,200,200,100 6,2,3,1,200,200,100 7,4,3,1,200,200,100 1,29,3,1,200,0,100 "
     "0,32,3,1,200,0,100 1,35,3,1,200,0,100 4,29,3,1,200,100,200 3,32,3,1,200,100,200 4,35,3,1,200,100,200 "
     "7,29,3,1,255,160,160 6,32,3,1,255,160,160 7,35,3,1,255,160,160"},
    {"5-DOF Manipulator", "Manipulator5DOF",
     "0,6,3,1,100,200,200 1,4,3,1,100,200,200 2,2,3,1,100,200,200 3,0,3,1,100,200,200 6,0,3,1,100,200,200"},
    {"6-DOF Manipulator", "Manipulator6DOF",
     "0,9,3,1,100,200,200 0,6,3,1,100,200,200 1,4,3,1,100,200,200 2,2,3,1,100,200,200 3,0,3,1,100,200,200 "
     "6,0,3,1,100,200,200"},
    {"4-DOF Robot", "Robot4DOF",
     "6,7,3,3,100,200,200 3,7,3,3,100,200,200 3,14,3,3,200,200,100 6,14,3,3,200,200,100"},
    {"10-DOF Robot", "Robot10DOF",
     "14,7,4,4,100,200,200 11,7,4,4,100,200,200 8,7,4,4,100,200,200 5,7,4,4,100,200,200 2,7,4,4,100,200,200 "
     "2,14,4,4,200,200,100 5,14,4,4,200,200,100 8,14,4,4,200,200,100 11,14,4,4,200,200,100 "
     "14,14,4,4,200,200,100"},
    {"17-DOF Robot", "Robot17DOF",
     "14,0,4,3,100,200,200 14,3,4,3,100,200,200 11,3,4,3,100,200,200 8,3,4,3,100,200,200 5,3,4,3,100,200,200 "
     "1,3,4,3,100,200,100 3,0,4,3,100,200,100 7,0,4,3,100,200,100 14,12,4,3,200,200,100 14,9,4,3,200,200,100 "
     "11,9,4,3,200,200,100 8,9,4,3,200,200,100 5,9,4,3,200,200,100 1,9,4,3,255,160,160 3,12,4,3,255,160,160 "
     "7,12,4,3,255,160,160 0,6,4,3,200,0,100"},
    {"19-DOF Robot", "Robot19DOF",
     "14,0,4,3,100,200,200 14,3,4,3,100,200,200 11,3,4,3,100,200,200 8,3,4,3,100,200,200 5,3,4,3,100,200,200 "
     "1,3,4,3,100,200,100 1,0,4,3,100,200,100 5,0,4,3,100,200,100 9,0,4,3,100,200,100 14,12,4,3,200,200,100 "
     "14,9,4,3,200,200,100 11,9,4,3,200,200,100 8,9,4,3,200,200,100 5,9,4,3,200,200,100 1,9,4,3,255,160,160 "
     "1,12,4,3,255,160,160 5,12,4,3,255,160,160 9,12,4,3,255,160,160 0,6,4,3,200,0,100"},
};

// Both spiders expect one body box with a nested box. The 4-DOF and 10-DOF robots expect four
// boxes in grid order. Every other panel expects none, so a stray group box there fails the
// comparison.
QList<Box> expectedBoxes(const QString &panel)
{
    if (panel.contains(QLatin1String("Spider")))
        return {{{1, 9, 8, 20}, kSpiderBody, kSpiderInner}};
    if (panel == QLatin1String("4-DOF Robot"))
        return {{{3, 10, 1, 3}, "border:none", ""},
                {{9, 0, 1, 10}, kBar, ""},
                {{9, 14, 1, 10}, kBar, ""},
                {{0, 7, 1, 10}, kTop, kTopInner}};
    if (panel == QLatin1String("10-DOF Robot"))
        return {{{3, 10, 1, 3}, "border:none", ""},
                {{18, 0, 2, 10}, kBar, ""},
                {{18, 15, 2, 10}, kBar, ""},
                {{0, 8, 1, 9}, kTop, kTopInner}};
    return {};
}

// Takes every event of one type off the object it filters.
class EventSink : public QObject
{
public:
    // Returning true from eventFilter stops the event before any filter installed earlier and
    // before the object itself. Filters installed later run first.
    explicit EventSink(QEvent::Type type) : type(type) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != type)
            return false;
        // Counts what was stopped, so a test can show that the event reached this filter.
        ++taken;
        return true;
    }
    // The one event type stopped; all others pass through untouched.
    QEvent::Type type;
    int taken = 0;
};

} // namespace

// Uses w, home, world and board, which come from testkit::BoardWindowTest.
class TestPanels : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultGridWithoutFlags();
    void defaultFlagsHideTiles_data();
    void defaultFlagsHideTiles();
    void defaultLinksOnlyShownTiles_data();
    void defaultLinksOnlyShownTiles();
    void dragMovesAndSurvivesResize();
    void paintRestoresAndUpdateLaterRecords();
    void settingsPopupDisablesTheWindow();
    void saveThenLoadRoundTrip();
    void saveStoresTheLastColour();
    void saveReportsAFailedWrite();
    void saveDespiteALineTheReaderCannotParse();
    void saveReportsAFailedWriteBehindABadLine();
    void settingsFileHoldsWhatIsOnDisk();
    void panelTextsAreTranslated();
    void loadWithMissingOrOddKeys();

    void robotPanelLayout_data();
    void robotPanelLayout();
    void robotPanelWithoutKeys_data();
    void robotPanelWithoutKeys();
    void robotJointOnHiddenChannel();
    void robotBadJointKeysStayOff_data();
    void robotBadJointKeysStayOff();
    void robotTwoJointsOnOneChannel();
    void robotLinks_data();
    void robotLinks();

private:
    // A new window (a previous one goes) on the settings file with the keys.
    void makeWindow(int boardMode, const SettingKeys &keys = {});
};

// QTest runs init before each test function and cleanup after it, so every test starts on a fresh
// world.
void TestPanels::init()
{
    startWorld();
}

void TestPanels::cleanup()
{
    endWorld();
}

void TestPanels::makeWindow(int boardMode, const SettingKeys &keys)
{
    // With no keys, the file on disk is left as it is. Tests rely on this to open a window on a
    // file they wrote themselves, or on what a Save wrote.
    if (!keys.isEmpty())
        home->writeSettings(keys);
    w = world->makeWindow(boardMode);
}

// With no Servo keys, all 32 tiles show, eight per row. Tile n sits at row (n-1)/8, column
// (n-1)%8; for example, tile 11 is at row 1, column 2.
void TestPanels::defaultGridWithoutFlags()
{
    makeWindow(0);
    QGridLayout *grid = panelGrid(w);
    QVERIFY(grid);
    QCOMPARE(tileItems(grid), 32);
    for (int n = 1; n <= 32; ++n) {
        Servo *tile = w->servo[n - 1];
        QVERIFY(tile);
        QCOMPARE(tile->index, n);
        QCOMPARE(tile->mode, 0);
        QCOMPARE(w->inUse[n - 1], 1);
        QVERIFY(!tile->isHidden());
        QCOMPARE(tile->parentWidget(), w->ui->Servowidget);
        QCOMPARE(testkit::gridCell(grid, tile), (Cell{(n - 1) / 8, (n - 1) % 8, 1, 1}));
        // A default alignment means the tile fills its cell.
        QCOMPARE(grid->itemAt(grid->indexOf(tile))->alignment(), Qt::Alignment());
    }
    QVERIFY(!w->panelMoved);
}

// Only a missing, empty or exactly "true" flag shows the tile. The reading is case-sensitive, so
// "True" and "1" hide it.
void TestPanels::defaultFlagsHideTiles_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("shown");
    QTest::newRow("missing") << QString() << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("True") << "True" << false;
    QTest::newRow("1") << "1" << false;
}

void TestPanels::defaultFlagsHideTiles()
{
    QFETCH(QString, flag);
    QFETCH(bool, shown);
    // Servo6 is always present, so the file is written even in the "missing" row, and an empty
    // flag is tested on a second tile.
    SettingKeys keys{{"Servo6", ""}};
    if (!flag.isNull())
        keys.insert("Servo5", flag);
    makeWindow(0, keys);
    QGridLayout *grid = panelGrid(w);
    QCOMPARE(w->inUse[4], shown ? 1 : 0);
    QCOMPARE(w->servo[4]->isHidden(), !shown);
    // A hidden tile leaves the grid entirely, so gridCell gives an empty Cell.
    QCOMPARE(testkit::gridCell(grid, w->servo[4]), shown ? (Cell{0, 4, 1, 1}) : Cell());
    QCOMPARE(tileItems(grid), shown ? 32 : 31);
    // The other tiles keep their cells; an empty flag shows its tile.
    QCOMPARE(testkit::gridCell(grid, w->servo[5]), (Cell{0, 5, 1, 1}));
    QCOMPARE(testkit::gridCell(grid, w->servo[31]), (Cell{3, 7, 1, 1}));
    QVERIFY(!w->servo[5]->isHidden());
    // The other tiles do not move up: cell 0,4 stays empty when tile 5 is hidden.
    QVERIFY(grid->itemAtPosition(0, 4) == nullptr || shown);
}

void TestPanels::defaultLinksOnlyShownTiles_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::newRow("sync") << 0;
    QTest::newRow("async") << 1;
}

// Tile 2 is hidden. The expected bytes are all the board should ever receive: one move line for
// tile 1, with T500 on the async board, plus the stop and position request that only the async
// board links.
void TestPanels::defaultLinksOnlyShownTiles()
{
    QFETCH(int, boardMode);
    makeWindow(boardMode, {{"Servo2", "false"}});
    QVERIFY(world->openPort());
    // Shown tile: announce, stop (async only) and drag are linked.
    emit w->servo[0]->sigValueChanged(1);
    emit w->servo[0]->sigStopRun(1);
    const QByteArray expected = boardMode == 1 ? QByteArray("#1P1500T500\r\n~STOP=1\r\n~GET+POS=1\r\n")
                                               : QByteArray("#1P1500\r\n");
    // Waits for the full expected byte count before going on, so the later exact compare is not
    // racing the port.
    QVERIFY(board->waitForBytes(expected.size()));
    const QPoint before = w->servo[0]->pos();
    // mouse_motion moves the tile by the given offset, here 7,3, and marks the panel as moved.
    emit w->servo[0]->mouse_motion(1, 7, 3);
    QCOMPARE(w->servo[0]->pos(), before + QPoint(7, 3));
    QVERIFY(w->panelMoved);
    // Hidden tile: nothing linked.
    emit w->servo[1]->sigValueChanged(2);
    emit w->servo[1]->sigStopRun(2);
    const QPoint hiddenBefore = w->servo[1]->pos();
    emit w->servo[1]->mouse_motion(2, 7, 3);
    QCOMPARE(w->servo[1]->pos(), hiddenBefore);
    // The hidden tile is never put into the panel widget; its parent stays the window.
    QCOMPARE(w->servo[1]->parentWidget(), static_cast<QWidget *>(w));
    // Gives a stray write from the hidden tile time to arrive, so the exact compare would catch
    // it.
    testkit::spin(50);
    QCOMPARE(board->received(), expected);
    // The first row of changed records tile 1's value change but not tile 2's.
    QCOMPARE(w->changed[0][1], 0);
    QCOMPARE(w->changed[0][0], 1);
}

void TestPanels::dragMovesAndSurvivesResize()
{
    makeWindow(0);
    w->show();
    // The grid places tiles only once the window is shown, so positions read before that are not
    // final.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    testkit::spin(50);
    Servo *tile = w->servo[2];
    // After layout the recorded position matches where the grid put the tile.
    QCOMPARE(QPoint(w->servoPosX[2], w->servoPosY[2]), tile->pos());
    const QPoint gridPlace = tile->pos();
    const QPoint otherPlace = w->servo[10]->pos();

    // Press at 4,4 and release at 44,14 drags by 40,10.
    QTest::mousePress(tile->frame, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(tile->frame, QPoint(44, 14));
    QTest::mouseRelease(tile->frame, Qt::LeftButton, {}, QPoint(44, 14));
    QCOMPARE(tile->pos(), gridPlace + QPoint(40, 10));
    QCOMPARE(QPoint(w->servoPosX[2], w->servoPosY[2]), gridPlace + QPoint(40, 10));
    QVERIFY(w->panelMoved);

    // The grid lays the tiles out anew; they go back where they were.
    w->resize(w->width() + 120, w->height() + 60);
    // Resizing makes the grid lay the tiles out again. Every tile must end at its recorded place,
    // the dragged one and the untouched tile 11 alike.
    testkit::spin(100);
    QCOMPARE(tile->pos(), gridPlace + QPoint(40, 10));
    QCOMPARE(w->servo[10]->pos(), otherPlace);
}

// A paint event on any tile, here tile 21, moves shown tiles back to their recorded places. Hidden
// tile 9 is not moved.
void TestPanels::paintRestoresAndUpdateLaterRecords()
{
    makeWindow(0, {{"Servo9", "false"}});
    w->servoPosX[0] = 33;
    w->servoPosY[0] = 44;
    w->servoPosX[8] = 55; // hidden tile: left alone
    w->servoPosY[8] = 66;
    QPaintEvent paint(QRect(0, 0, 1, 1));
    QCoreApplication::sendEvent(w->servo[20], &paint);
    QCOMPARE(w->servo[0]->pos(), QPoint(33, 44));
    QVERIFY(w->servo[8]->pos() != QPoint(55, 66));

    // The toolkit's own update-later event carries a region a bare event
    // lacks: a filter behind the window's takes the bare one off the tile.
    w->servo[0]->move(70, 80);
    // The window's filter is taken off and put back after the sink. Since the last installed
    // filter runs first, the window handles the event before the sink stops it, and the tile
    // itself never gets the bare event.
    EventSink sink(QEvent::UpdateLater);
    w->servo[3]->removeEventFilter(w);
    w->servo[3]->installEventFilter(&sink);
    w->servo[3]->installEventFilter(w);
    QEvent later(QEvent::UpdateLater);
    // sendEvent delivers at once, so the records can be checked straight after.
    QCoreApplication::sendEvent(w->servo[3], &later);
    QCOMPARE(sink.taken, 1);
    // The update-later event records the current positions of shown tiles; hidden tile 9 keeps 55.
    QCOMPARE(w->servoPosX[0], 70);
    QCOMPARE(w->servoPosY[0], 80);
    QCOMPARE(w->servoPosX[8], 55);
}

void TestPanels::settingsPopupDisablesTheWindow()
{
    makeWindow(0);
    w->servo[1]->move(21, 22);
    // Any tile's pop-up signal disables the window, and at that moment records the tiles' current
    // places, as tile 2's 21,22 shows.
    emit w->servo[4]->config_dialog_open();
    QVERIFY(!w->isEnabled());
    QCOMPARE(QPoint(w->servoPosX[1], w->servoPosY[1]), QPoint(21, 22));
    emit w->servo[4]->config_dialog_close();
    QVERIFY(w->isEnabled());
}

void TestPanels::saveThenLoadRoundTrip()
{
    // Tile 5 is hidden and has two keys already, so the test can show a save does not touch a
    // hidden tile's keys.
    makeWindow(0, {{"Servo5", "false"}, {"S5coordinate_x", "77"}, {"S5ColorR", "9"}});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    testkit::spin(50);
    // Drags tile 3 (servo[2]) by 40,10; Set_Style colours tile 4.
    emit w->servo[2]->mouse_motion(3, 40, 10);
    w->servo[3]->Set_Style(1, 2, 3);
    QList<QPoint> places;
    for (Servo *tile : w->servo)
        places.append(tile->pos());

    // Captures each message box the save shows, and closes it, so the test does not block on a
    // dialog.
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Message:"));
    QCOMPARE(boxes.seen().first().text, QStringLiteral("Save Success."));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Information);
    QCOMPARE(boxes.seen().first().buttons, QStringList{"Cancel"});

    QCOMPARE(home->readSetting("S3coordinate_x"), QString::number(places[2].x()));
    QCOMPARE(home->readSetting("S3coordinate_y"), QString::number(places[2].y()));
    QCOMPARE(home->readSetting("S4ColorR"), QStringLiteral("1"));
    QCOMPARE(home->readSetting("S4ColorG"), QStringLiteral("2"));
    QCOMPARE(home->readSetting("S4ColorB"), QStringLiteral("3"));
    // Tiles never recoloured still store their colour; tile 32 stores green 200.
    QCOMPARE(home->readSetting("S32ColorG"), QStringLiteral("200"));
    // The hidden tile's keys stay as they were.
    QCOMPARE(home->readSetting("S5coordinate_x"), QStringLiteral("77"));
    QCOMPARE(home->readSetting("S5ColorR"), QStringLiteral("9"));
    // No y coordinate was written for the hidden tile.
    QVERIFY(!home->hasSetting("S5coordinate_y"));

    // A new window follows the grid until Load Panel puts the tiles back.
    makeWindow(0);
    // The second window reads the saved file; makeWindow was given no keys, so nothing overwrote
    // it.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    testkit::spin(50);
    QVERIFY(w->servo[2]->pos() != places[2]);
    // Load puts every shown tile and its record at the saved place and colour, and marks the panel
    // as moved.
    w->Load_Defautls_Panel();
    QVERIFY(w->panelMoved);
    // Tile 5 (index 4) is hidden and was not saved, so it is skipped.
    for (int n = 0; n < 32; ++n) {
        if (n == 4)
            continue;
        QCOMPARE(w->servo[n]->pos(), places[n]);
        QCOMPARE(QPoint(w->servoPosX[n], w->servoPosY[n]), places[n]);
    }
    QCOMPARE(w->servo[3]->frame->styleSheet(), kFrameTemplate.arg(1).arg(2).arg(3));
    QCOMPARE(w->servo[0]->frame->styleSheet(), kFrameTemplate.arg(200).arg(200).arg(100));
    QVERIFY(w->servo[4]->isHidden());
}

// Save reads the colour from the frame's stylesheet. With two rgba stops the last one wins
// (40,50,60), and parts that are not numbers store as 0, so "rgba(a,7,b,255)" gives 0,7,0.
void TestPanels::saveStoresTheLastColour()
{
    makeWindow(0);
    w->servo[0]->frame->setStyleSheet(
        QStringLiteral("*{background-color:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgba(10,20,30,255),"
                       "stop:1 rgba(40,50,60,255));}"));
    w->servo[1]->frame->setStyleSheet(QStringLiteral("*{background-color:rgba(a,7,b,255);}"));
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(home->readSetting("S1ColorR"), QStringLiteral("40"));
    QCOMPARE(home->readSetting("S1ColorG"), QStringLiteral("50"));
    QCOMPARE(home->readSetting("S1ColorB"), QStringLiteral("60"));
    QCOMPARE(home->readSetting("S2ColorR"), QStringLiteral("0"));
    QCOMPARE(home->readSetting("S2ColorG"), QStringLiteral("7"));
    QCOMPARE(home->readSetting("S2ColorB"), QStringLiteral("0"));
}

// The settings path is made into a folder, so writing the file must fail.
void TestPanels::saveReportsAFailedWrite()
{
    makeWindow(0);
    // The settings file cannot be written: a directory stands in its place.
    const QString file = home->settingsFile();
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Message:"));
    // The failure shows as a warning box naming the file, not as the success text.
    QVERIFY(boxes.seen().first().text != QStringLiteral("Save Success."));
    QVERIFY(boxes.seen().first().text.contains(file));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Warning);
    // The folder is removed so later steps see a plain path again.
    QDir(file).removeRecursively();
}

void TestPanels::saveDespiteALineTheReaderCannotParse()
{
    writeRawSettings(home->settingsFile(), kFileWithABadLine);
    makeWindow(0);
    // The reader's error is visible on the window's settings object before the save.
    QCOMPARE(w->settings->status(), QSettings::FormatError);
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(boxes.texts(), QStringList{"Save Success."});
    // The file is read from disk, because a settings object in this process would report values it
    // holds but never wrote.
    const QStringList lines = linesOnDisk(home->settingsFile());
    for (int n : {1, 32}) {
        const Servo *tile = w->servo[n - 1];
        QVERIFY(lines.contains(QStringLiteral("S%1coordinate_x=%2").arg(n).arg(tile->x())));
        QVERIFY(lines.contains(QStringLiteral("S%1coordinate_y=%2").arg(n).arg(tile->y())));
        // Tile 1 and tile 32 are expected to store blue 100 and 200.
        QVERIFY(lines.contains(QStringLiteral("S%1ColorB=%2").arg(n).arg(n == 1 ? 100 : 200)));
    }
}

// The reader's complaint about the bad line stays with the settings object
// and would hide the failed write: the save still reports it.
void TestPanels::saveReportsAFailedWriteBehindABadLine()
{
    // The bad line is written before the window opens, so the window reads it and its settings
    // object carries the format error.
    const QString file = home->settingsFile();
    writeRawSettings(file, kFileWithABadLine);
    makeWindow(0);
    // The lock is set only after the window has read the file.
    const UnwritableFile locked(file);
    // Skips rather than fails when neither the flag nor the permissions stopped a write.
    if (!locked.isSet())
        QSKIP("running as root without the right to set the file system's immutable flag");
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Warning);
    QVERIFY(boxes.seen().first().text.contains(file));
    // The file must be byte for byte as it was, bad line included.
    QCOMPARE(linesOnDisk(file).join(QLatin1Char('\n')).toUtf8(), kFileWithABadLine);
}

void TestPanels::settingsFileHoldsWhatIsOnDisk()
{
    const QString file = home->settingsFile();
    writeRawSettings(file, kFileWithABadLine);
    QSettings settings(file, QSettings::IniFormat);
    // QSettings keeps this change in memory until sync, so the file does not yet hold it.
    settings.setValue(QStringLiteral("S1ColorR"), 12);
    // The Panel value comes from the raw file. Holding it shows that the bad line does not stop
    // the other keys being read.
    const kalovan::SettingValues values{{QStringLiteral("Panel"), QStringLiteral("Default")},
                                        {QStringLiteral("S1ColorR"), 12}};
    // Set but not written out yet.
    QVERIFY(!kalovan::settingsFileHolds(file, values));
    // sync writes the change out, after which the file holds both values.
    settings.sync();
    QVERIFY(kalovan::settingsFileHolds(file, values));
    // A different value does not count as held.
    QVERIFY(!kalovan::settingsFileHolds(file, {{QStringLiteral("S1ColorR"), 13}}));
    // A missing file holds nothing.
    QVERIFY(!kalovan::settingsFileHolds(file + QStringLiteral(".missing"), values));
}

void TestPanels::panelTextsAreTranslated()
{
    // The Translate key picks the French texts on a board in mode 1.
    makeWindow(1, {{"Translate", "transTraditionalFrench"}});
    QCOMPARE(w->servo[0]->speed_label->text(), QStringLiteral("vitesse"));
    testkit::MessageBoxDismisser boxes;
    w->Save_Defautls_Panel();
    QCOMPARE(boxes.seen().size(), 1);
    // The French title keeps a space before the colon.
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Message :"));
    QCOMPARE(boxes.seen().first().text, QStringLiteral("Enregistrement réussi."));
}

// A coordinate that is not a number loads as 0, so tile 1 goes to 0,25. A tile with only one
// coordinate does not move, and its record stays. A colour part that is not a number loads as 0. A
// colour missing a part leaves the tile's colour as it was.
void TestPanels::loadWithMissingOrOddKeys()
{
    makeWindow(0, {{"S1coordinate_x", "abc"},
                   {"S1coordinate_y", "25"},
                   {"S2coordinate_x", "30"},
                   {"S3ColorR", "x"},
                   {"S3ColorG", "50"},
                   {"S3ColorB", "60"},
                   {"S4ColorR", "10"},
                   {"S4ColorG", "20"}});
    const QPoint place2 = w->servo[1]->pos();
    // Set so the test can show that load leaves tile 2's record alone.
    w->servoPosX[1] = 5;
    w->Load_Defautls_Panel();
    QVERIFY(w->panelMoved);
    QCOMPARE(w->servo[0]->pos(), QPoint(0, 25));
    QCOMPARE(w->servoPosX[0], 0);
    QCOMPARE(w->servoPosY[0], 25);
    // One coordinate only: the tile stays and its record too.
    QCOMPARE(w->servo[1]->pos(), place2);
    QCOMPARE(w->servoPosX[1], 5);
    // Tile 3's "x" red loads as 0, giving 0,50,60.
    QCOMPARE(w->servo[2]->frame->styleSheet(), kFrameTemplate.arg(0).arg(50).arg(60));
    // Two colour parts only: the tile keeps its colour.
    QCOMPARE(w->servo[3]->frame->styleSheet(), kFrameTemplate.arg(200).arg(200).arg(100));
}

// Each robot runs twice: joint j on channel j, and joint j on channel 33-j, so joint and channel
// numbers differ. For example, the reversed 8-DOF Spider puts joint 1 on channel 32 and joint 8 on
// channel 25.
void TestPanels::robotPanelLayout_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("joints");
    QTest::addColumn<bool>("reversed");
    for (const RobotCase &robot : kRobotCases) {
        QTest::addRow("%s, joint j on channel j", robot.panel) << robot.panel << robot.prefix << robot.joints
                                                                << false;
        QTest::addRow("%s, joint j on channel 33-j", robot.panel)
            << robot.panel << robot.prefix << robot.joints << true;
    }
}

void TestPanels::robotPanelLayout()
{
    QFETCH(QString, panel);
    QFETCH(QString, prefix);
    QFETCH(QString, joints);
    QFETCH(bool, reversed);
    const QStringList places = joints.split(' ');
    SettingKeys keys{{"Panel", panel}};
    QList<int> channels;
    for (int j = 1; j <= places.size(); ++j) {
        // The channel this joint is written to, kept so the later checks can find the tile.
        const int channel = reversed ? 33 - j : j;
        channels.append(channel);
        keys.insert(prefix + QString::number(j), QString::number(channel));
    }
    // Channels that carry a joint are flagged true and all others false, so every shown tile
    // belongs to a joint.
    for (int n = 1; n <= 32; ++n)
        keys.insert(QStringLiteral("Servo%1").arg(n), channels.contains(n) ? "true" : "false");
    makeWindow(0, keys);

    QGridLayout *grid = panelGrid(w);
    QVERIFY(grid);
    QCOMPARE(tileItems(grid), places.size());
    for (int j = 1; j <= places.size(); ++j) {
        const QStringList v = places[j - 1].split(',');
        Servo *tile = w->servo[channels[j - 1] - 1];
        // Row, column, rows and columns come from the first four numbers of the joint's entry.
        QCOMPARE(testkit::gridCell(grid, tile), (Cell{v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()}));
        // The three-argument arg fills %1, %2 and %3 in one call.
        QCOMPARE(tile->frame->styleSheet(), kFrameTemplate.arg(v[4], v[5], v[6]));
        QCOMPARE(w->inUse[tile->index - 1], 1);
        QVERIFY(!tile->isHidden());
        QCOMPARE(tile->parentWidget(), w->ui->Servowidget);
    }
    // Channels with no joint must be hidden, off, and absent from the grid.
    for (int n = 1; n <= 32; ++n) {
        if (channels.contains(n))
            continue;
        QCOMPARE(w->inUse[n - 1], 0);
        QVERIFY(w->servo[n - 1]->isHidden());
        QCOMPARE(grid->indexOf(w->servo[n - 1]), -1);
    }
    // The decorative boxes depend only on the panel, not on which channels were used.
    QCOMPARE(boxesOf(grid), expectedBoxes(panel));
    // Robot panels hide the Save Panel and Load Panel actions.
    QVERIFY(!w->ui->actionSave_Panel->isVisible());
    QVERIFY(!w->ui->actionLoad_Panel->isVisible());
}

void TestPanels::robotPanelWithoutKeys_data()
{
    QTest::addColumn<QString>("panel");
    for (const RobotCase &robot : kRobotCases)
        QTest::newRow(robot.panel) << robot.panel;
}

// With no joint keys and no Servo flags, no tile joins the grid and all 32 are hidden and off,
// even though missing flags show tiles on the default panel. The panel's boxes are still built.
void TestPanels::robotPanelWithoutKeys()
{
    QFETCH(QString, panel);
    makeWindow(0, {{"Panel", panel}});
    QGridLayout *grid = panelGrid(w);
    QVERIFY(grid);
    QCOMPARE(tileItems(grid), 0);
    for (int n = 0; n < 32; ++n) {
        QCOMPARE(w->inUse[n], 0);
        QVERIFY(w->servo[n]->isHidden());
    }
    QCOMPARE(boxesOf(grid), expectedBoxes(panel));
}

void TestPanels::robotJointOnHiddenChannel()
{
    // Joint 3 is put on channel 12, whose flag hides it.
    makeWindow(0, {{"Panel", "8-DOF Spider"}, {"Spider8DOF3", "12"}, {"Servo12", "false"}});
    QGridLayout *grid = panelGrid(w);
    // The tile still takes joint 3's cell and colour, 100,200,100.
    QCOMPARE(testkit::gridCell(grid, w->servo[11]), (Cell{7, 2, 2, 1}));
    QCOMPARE(w->servo[11]->frame->styleSheet(), kFrameTemplate.arg(100).arg(200).arg(100));
    QVERIFY(w->servo[11]->isHidden());
    QCOMPARE(w->inUse[11], 0);
}

// Each key must be refused: not a number, 0 or 33 outside 1 to 32, negative, or empty. 4294967297
// is 2^32 + 1, which would become channel 1 if cut to 32 bits.
void TestPanels::robotBadJointKeysStayOff_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("33") << "33";
    QTest::newRow("negative") << "-1";
    QTest::newRow("beyond 32 bits") << "4294967297";
    QTest::newRow("empty") << "";
}

void TestPanels::robotBadJointKeysStayOff()
{
    QFETCH(QString, key);
    // Joint 2 on channel 2 is a valid control, so exactly one tile must be placed.
    SettingKeys keys{{"Panel", "4-DOF Robot"}, {"Robot4DOF1", key}, {"Robot4DOF2", "2"}};
    // Every channel is flagged true, so only the joint keys decide which tiles join the panel.
    for (int n = 1; n <= 32; ++n)
        keys.insert(QStringLiteral("Servo%1").arg(n), "true");
    makeWindow(0, keys);
    QGridLayout *grid = panelGrid(w);
    QCOMPARE(tileItems(grid), 1);
    QCOMPARE(testkit::gridCell(grid, w->servo[1]), (Cell{3, 7, 3, 3}));
    // Joint 1's cell, 6,7, stays empty.
    QVERIFY(!grid->itemAtPosition(6, 7));
    // Shown tiles that no joint names stay outside the panel.
    QCOMPARE(w->servo[0]->parentWidget(), static_cast<QWidget *>(w));
    // Tile 1 stays shown and on, but outside the panel, with its own colour 200,200,100 rather
    // than joint 1's 100,200,200.
    QVERIFY(!w->servo[0]->isHidden());
    QCOMPARE(w->inUse[0], 1);
    QCOMPARE(w->servo[0]->frame->styleSheet(), kFrameTemplate.arg(200).arg(200).arg(100));
}

void TestPanels::robotTwoJointsOnOneChannel()
{
    // Joints 5 and 6 both name channel 7.
    makeWindow(0, {{"Panel", "8-DOF Spider"}, {"Spider8DOF5", "7"}, {"Spider8DOF6", "7"}, {"Servo7", "true"}});
    QGridLayout *grid = panelGrid(w);
    QCOMPARE(tileItems(grid), 1);
    // Only one tile is placed, and it ends in joint 6's cell with joint 6's colour, 200,2,100.
    QCOMPARE(testkit::gridCell(grid, w->servo[6]), (Cell{1, 29, 2, 1}));
    QCOMPARE(w->servo[6]->frame->styleSheet(), kFrameTemplate.arg(200).arg(2).arg(100));
}

void TestPanels::robotLinks_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::newRow("sync") << 0;
    QTest::newRow("async") << 1;
}

void TestPanels::robotLinks()
{
    QFETCH(int, boardMode);
    // Joint 1 is on channel 3. Tile 20 is shown but no joint names it, so it stays outside the
    // panel. Tile 9 has no flag, so on a robot panel it is hidden.
    makeWindow(boardMode, {{"Panel", "5-DOF Manipulator"}, {"Manipulator5DOF1", "3"}, {"Servo3", "true"},
                           {"Servo20", "true"}});
    QVERIFY(world->openPort());
    // Shown, hidden and unplaced tiles all send; stops only on the async board.
    emit w->servo[2]->sigValueChanged(3);
    // Value changes from all three tiles are sent; the stop from hidden tile 9 is linked only on
    // the async board.
    emit w->servo[8]->sigValueChanged(9);
    emit w->servo[19]->sigValueChanged(20);
    emit w->servo[8]->sigStopRun(9);
    const QByteArray expected = boardMode == 1
                                    ? QByteArray("#3P1500T500\r\n#9P1500T500\r\n#20P1500T500\r\n~STOP=9\r\n"
                                                 "~GET+POS=9\r\n")
                                    : QByteArray("#3P1500\r\n#9P1500\r\n#20P1500\r\n");
    QVERIFY(board->waitForBytes(expected.size()));
    // No dragging, no settings pop-up handling, no event filter.
    const QPoint before = w->servo[2]->pos();
    // On a robot panel the tile does not drag and the panel is not marked as moved.
    emit w->servo[2]->mouse_motion(3, 10, 10);
    QCOMPARE(w->servo[2]->pos(), before);
    QVERIFY(!w->panelMoved);
    // The pop-up signal does not disable the window here.
    emit w->servo[2]->config_dialog_open();
    QVERIFY(w->isEnabled());
    // A changed record is not applied by a paint event on this panel, so the tile stays put.
    w->servoPosX[2] = 99;
    QPaintEvent paint(QRect(0, 0, 1, 1));
    QCoreApplication::sendEvent(w->servo[2], &paint);
    QCOMPARE(w->servo[2]->pos(), before);
    testkit::spin(50);
    QCOMPARE(board->received(), expected);
    // The unplaced tile keeps the window as parent and sits at 0,0.
    QCOMPARE(w->servo[19]->parentWidget(), static_cast<QWidget *>(w));
    QCOMPARE(w->servo[19]->pos(), QPoint(0, 0));
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
