// The light and dark themes: which sheet the application gets, that both
// sheets parse, that every image they name loads, and what they look like.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResource>
#include <QStyleOptionButton>
#include <QTest>

#include "codeeditor.h"
#include "flatui.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::IsolatedHome;

namespace {

// Resource paths of the two theme sheets. The tests read them straight from the compiled resources
// and compare them with what the window installs on the application.
const char *const kLight = ":/style/stylesheet.qss";
const char *const kDark = ":/style/stylesheet-black.qss";

// Reads the whole sheet as UTF-8. A path that cannot be opened gives an empty string, so a caller
// that needs a real sheet has to check its size, as themeSetsTheApplicationSheet does.
QString sheetText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every url(...) a sheet names.
QStringList imageUrls(const QString &sheet)
{
    QStringList urls;
    // Captures what lies between "url(" and ")", skipping one optional double quote on each side.
    // For example, url( "x.svg" ) gives x.svg. Spaces before an unquoted ")" are taken into the
    // capture, so the match is trimmed. The pattern is static, so it is compiled only once.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*\"?([^\")]+)\"?\\s*\\)"));
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        urls.append(it.next().captured(1).trimmed());
    // Duplicates are removed within one sheet only, so an image that both sheets name still gives
    // one row for each sheet.
    urls.removeDuplicates();
    return urls;
}

// Reads the pixel at half the grabbed image's width and height. For the 100x30 edit below, that is
// the point at 50, 15 in logical pixels.
QColor centreColour(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// What a radio button's indicator shows.
QImage indicatorImage(QRadioButton *button)
{
    // The option is filled from the button, so subElementRect returns the indicator's rectangle
    // under the current style and sheet. Grabbing only that rectangle keeps the label text out of
    // the pixel counts.
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect area = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    return button->grab(area).toImage();
}

// Allows up to 12 of difference in each of red, green and blue, and ignores alpha, so antialiased
// and gradient pixels still match. For example, #34495E and #3A4F64 differ by 6 in every channel
// and count as near.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

// Counts every pixel within that tolerance of the colour, visiting each row and column once.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour) ? 1 : 0;
    return count;
}

} // namespace

class TestThemes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void themeSetsTheApplicationSheet_data();
    void themeSetsTheApplicationSheet();
    void sheetsAreStoredCompressed_data();
    void sheetsAreStoredCompressed();
    void sheetsParseWithoutComplaint_data();
    void sheetsParseWithoutComplaint();
    void everyImageOfTheSheetsLoads_data();
    void everyImageOfTheSheetsLoads();
    void windowsTakeTheThemesColours_data();
    void windowsTakeTheThemesColours();
    void unreadableSheetLeavesTheLookAlone();
    void comButtonGetsItsFlatIndicator();
    void checkedInterfaceButtonIsVisible_data();
    void checkedInterfaceButtonIsVisible();
};

void TestThemes::init()
{
    testkit::failOnConnectWarnings();
    // Clearing the application sheet before each test means a sheet installed by an earlier Widget
    // cannot make a later comparison pass.
    qApp->setStyleSheet(QString());
}

void TestThemes::cleanup()
{
    qApp->setStyleSheet(QString());
}

// Only the exact key "Dark" selects the dark sheet. Other text, including "DARK", falls back to
// light, and "1" installs no sheet at all. A null key means no setting is written.
void TestThemes::themeSetsTheApplicationSheet_data()
{
    QTest::addColumn<QString>("themeKey");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("editorSheet");
    QTest::newRow("no setting") << QString() << kLight << "background-color: #ffffff;";
    QTest::newRow("Light") << "Light" << kLight << "background-color: #ffffff;";
    QTest::newRow("Dark") << "Dark" << kDark << "background-color: #242424;";
    QTest::newRow("DARK is light") << "DARK" << kLight << "background-color: #ffffff;";
    QTest::newRow("anything else is light") << "Purple" << kLight << "background-color: #ffffff;";
    QTest::newRow("plain look") << "1" << QString() << QString();
}

void TestThemes::themeSetsTheApplicationSheet()
{
    QFETCH(QString, themeKey);
    QFETCH(QString, sheet);
    QFETCH(QString, editorSheet);
    IsolatedHome home;
    if (!themeKey.isNull())
        home.writeSettings({{"Theme", themeKey}});
    Widget w(0);
    // With no expected sheet, the application sheet must be empty. Otherwise it must equal the
    // resource text, and the 5000-character floor stops two empty strings from comparing equal
    // when the resource failed to load.
    const QString expected = sheet.isEmpty() ? QString() : sheetText(sheet);
    QVERIFY(sheet.isEmpty() || expected.size() > 5000);
    QCOMPARE(qApp->styleSheet(), expected);
    if (editorSheet.isNull()) {
        // No theme background: the read-only editor keeps the look its mode gives it.
        CodeEditor probe(nullptr, false);
        probe.setMode(ReadOnlyMode);
        editorSheet = probe.styleSheet();
    }
    // comSender's own sheet holds the theme's background line. With no theme, it must equal what a
    // fresh read-only CodeEditor gives itself.
    QCOMPARE(w.comSender->styleSheet(), editorSheet);
}

void TestThemes::sheetsAreStoredCompressed_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("light") << kLight;
    QTest::newRow("dark") << kDark;
}

void TestThemes::sheetsAreStoredCompressed()
{
    QFETCH(QString, path);
    QResource resource(path);
    QVERIFY(resource.isValid());
    // The sheet must be stored zlib-compressed, and compression must have paid off: the stored
    // size has to be below the uncompressed size.
    QCOMPARE(resource.compressionAlgorithm(), QResource::Compression::ZlibCompression);
    QVERIFY(resource.uncompressedSize() > resource.size());
}

void TestThemes::sheetsParseWithoutComplaint_data()
{
    // Reuses the same two rows, light and dark, with their path column.
    sheetsAreStoredCompressed_data();
}

void TestThemes::sheetsParseWithoutComplaint()
{
    QFETCH(QString, path);
    // Any warning that mentions parse, stylesheet or "Could not" fails the test. The window and a
    // dialog holding a password edit are shown so that the sheet's rules are applied to real
    // widgets while that watch is active.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("parse|stylesheet|Could not")));
    IsolatedHome home;
    home.writeSettings({{"Theme", path == QLatin1String(kDark) ? "Dark" : "Light"}});
    Widget w(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!qApp->styleSheet().isEmpty());
}

void TestThemes::everyImageOfTheSheetsLoads_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("size");
    int count = 0;
    for (const char *path : {kLight, kDark}) {
        for (const QString &url : imageUrls(sheetText(QLatin1String(path)))) {
            QSize size;
            // The expected size depends only on the name, and the tests are checked in this order,
            // so downarrow.svg has to be caught before the general .svg case. Each row is named
            // after its url.
            if (url.endsWith(QLatin1String("downarrow.svg")))
                size = QSize(16, 16);
            else if (url.endsWith(QLatin1String(".svg")))
                size = QSize(20, 20);
            else if (url.endsWith(QLatin1String("downarrow.png")))
                size = QSize(15, 17);
            else
                size = QSize(32, 32);
            QTest::newRow(qPrintable(url)) << url << size;
            ++count;
        }
    }
    // Seven drawings for the light theme, nine images for the dark one.
    QCOMPARE(count, 16);
}

void TestThemes::everyImageOfTheSheetsLoads()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    // Every image must be a compiled resource under :/image/, so the sheets load nothing from the
    // file system.
    QVERIFY2(url.startsWith(QLatin1String(":/image/")), qPrintable(url));
    QImageReader reader(url);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    // reader.size() comes from the image header. read() then decodes the full image, and QIcon
    // checks the path the icon code takes at that size.
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    QVERIFY(!QIcon(url).pixmap(size).isNull());
    // The 32x32 PNGs must carry alpha, with a fully transparent top-left pixel. downarrow.png must
    // be palette-indexed.
    if (url.endsWith(QLatin1String(".png")) && size == QSize(32, 32)) {
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
    if (url.endsWith(QLatin1String("downarrow.png")))
        QCOMPARE(image.format(), QImage::Format_Indexed8);
}

void TestThemes::windowsTakeTheThemesColours_data()
{
    QTest::addColumn<QString>("themeKey");
    QTest::addColumn<QColor>("dialog");
    QTest::addColumn<QColor>("lineEdit");
    // Light: the white QWidget rule comes after the dark window gradient.
    QTest::newRow("light") << "Light" << QColor("#ffffff") << QColor("white");
    // Dark: the second line-edit block (gray) wins over the first.
    QTest::newRow("dark") << "Dark" << QColor("#323232") << QColor("gray");
}

void TestThemes::windowsTakeTheThemesColours()
{
    QFETCH(QString, themeKey);
    QFETCH(QColor, dialog);
    QFETCH(QColor, lineEdit);
    IsolatedHome home;
    home.writeSettings({{"Theme", themeKey}});
    Widget w(0);
    QDialog box;
    box.resize(120, 80);
    auto *edit = new QLineEdit(&box);
    edit->setGeometry(10, 10, 100, 30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage image = box.grab().toImage();
    // Point 115, 75 lies inside the 120x80 dialog but outside the edit's 10..110 by 10..40
    // rectangle, so it shows the dialog's own background.
    QCOMPARE(image.pixelColor(115, 75), dialog);
    QCOMPARE(centreColour(edit), lineEdit);
}

void TestThemes::unreadableSheetLeavesTheLookAlone()
{
    IsolatedHome home;
    home.writeSettings({{"Theme", "Dark"}});
    Widget w(0);
    const QString before = qApp->styleSheet();
    QVERIFY(!before.isEmpty());
    // A sheet path that cannot be read must leave the dark sheet already installed in place, not
    // clear it.
    w.setStyleSheets(QStringLiteral(":/style/no-such-sheet.qss"));
    QCOMPARE(qApp->styleSheet(), before);
}

void TestThemes::comButtonGetsItsFlatIndicator()
{
    IsolatedHome home;
    Widget w(0);
    QCOMPARE(w.ui->portMode_01->styleSheet(),
             QStringLiteral("QRadioButton::indicator{border-radius:8px;width:16px;height:16px;image:none;}"
                            "QRadioButton::indicator::unchecked{background:qradialgradient(spread:pad,"
                            "cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.7 #D7DBDE);}"
                            "QRadioButton::indicator::checked{background:qradialgradient(spread:pad,"
                            "cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0 #34495E,stop:0.3 #34495E,"
                            "stop:0.4 #FFFFFF,stop:0.6 #FFFFFF,stop:0.7 #34495E);}"));
    // Only the COM radio gets an inline sheet; the TCP radio is left to the application theme.
    QVERIFY(w.ui->portMode_02->styleSheet().isEmpty());
    // Two calls to FlatUI::Instance return the same object.
    QCOMPARE(FlatUI::Instance(), FlatUI::Instance());
}

void TestThemes::checkedInterfaceButtonIsVisible_data()
{
    QTest::addColumn<QString>("themeKey");
    QTest::newRow("Light") << "Light";
    QTest::newRow("Dark") << "Dark";
}

// "COM" shows its flat indicator in either theme (a dark dot and ring when
// checked, a light ring when not); "TCP" shows the theme's, which differs
// between the two states.
void TestThemes::checkedInterfaceButtonIsVisible()
{
    QFETCH(QString, themeKey);
    IsolatedHome home;
    home.writeSettings({{"Theme", themeKey}});
    Widget w(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QRadioButton *com = w.ui->portMode_01;
    QRadioButton *tcp = w.ui->portMode_02;
    // These are the #D7DBDE ring stop and the #34495E dot stop from the COM radio's inline sheet.
    const QColor ring(0xD7, 0xDB, 0xDE);
    const QColor dot(0x34, 0x49, 0x5E);

    QVERIFY(com->isChecked());
    const QImage comChecked = indicatorImage(com);
    const QImage tcpUnchecked = indicatorImage(tcp);
    // The COM images grabbed after TCP is checked are expected to show COM's unchecked state.
    tcp->setChecked(true);
    const QImage comUnchecked = indicatorImage(com);
    const QImage tcpChecked = indicatorImage(tcp);

    // A 16x16 indicator matches the width and height in the inline sheet, so 8, 8 falls inside the
    // dot. When checked, more than 40 pixels must match the dot colour. When unchecked, the centre
    // must be white, no pixel may match the dot, and more than 20 must match the ring.
    QCOMPARE(comChecked.size(), QSize(16, 16));
    const QPoint centre(8, 8);
    QVERIFY2(near(comChecked.pixelColor(centre), dot), qPrintable(comChecked.pixelColor(centre).name()));
    QVERIFY(pixelsNear(comChecked, dot) > 40);
    QVERIFY2(near(comUnchecked.pixelColor(centre), Qt::white), qPrintable(comUnchecked.pixelColor(centre).name()));
    QCOMPARE(pixelsNear(comUnchecked, dot), 0);
    QVERIFY(pixelsNear(comUnchecked, ring) > 20);
    QVERIFY(tcpChecked != tcpUnchecked);
}

QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
