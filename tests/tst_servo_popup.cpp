// The settings pop-up of a servo tile: what it shows, what its closing
// applies to the tile and stores, the alias shown as written, and the colour
// round trip through its swatch.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "boardport.h"
#include "deletion_watch.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Servo.h"
#include "ui_XColorDialog.h"
#include "ui_servoconfig.h"
#include "ui_Widget.h"
#include "widget.h"
#include "xcolorpicker.h"

using testkit::IsolatedHome;

namespace {

using Settings = QMap<QString, QVariant>;

// One tile in its own temporary HOME, with spies on its announces and on the
// pop-up's open and close signals.
struct TileFixture {
    // Settings are written before the tile is built, so its construction reads them. home is
    // declared first, so it already exists in the constructor body and is destroyed last, after
    // the spies and the tile.
    explicit TileFixture(int channel, int mode, const Settings &keys = {})
    {
        if (!keys.isEmpty())
            home.writeSettings(keys);
        tile = std::make_unique<Servo>(nullptr, channel, mode);
        if (mode == 1)
            tile->disable_slider_follow(); // as the main window does on the async board
        // The spies start after the constructor and after disable_slider_follow, so they count
        // only what each test does afterwards.
        announces = std::make_unique<QSignalSpy>(tile.get(), SIGNAL(sigValueChanged(int)));
        opened = std::make_unique<QSignalSpy>(tile.get(), SIGNAL(config_dialog_open()));
        closed = std::make_unique<QSignalSpy>(tile.get(), SIGNAL(config_dialog_close()));
        // Shown so that clicks and key events reach visible widgets.
        tile->show();
    }

    // Clicks the ":" button that opens the pop-up. A second click while the pop-up is open must
    // raise it, not build another.
    void open() { QTest::mouseClick(tile->ui->pushButton, Qt::LeftButton); }

    // Closes the pop-up as its close button does; the closing runs when the
    // window is destroyed.
    bool close()
    {
        // Returns false when no pop-up exists, so QVERIFY(f.close()) also checks that one was
        // open.
        if (!tile->configPopup)
            return false;
        tile->configPopup->close();
        // qWaitFor keeps the event loop running for up to 5000 ms until configPopupOpen drops, and
        // returns false if it never does.
        return QTest::qWaitFor([this] { return !tile->configPopupOpen; }, 5000);
    }

    // The form widgets of the open pop-up; the pointer is null once the pop-up is gone.
    Ui_servoconfig *form() const { return tile->configPopupUi; }

    // Ctrl+A selects all, Delete clears, then the new text is typed. For spin boxes the typed
    // number replaces the old one instead of being appended; an empty text leaves the box empty.
    static void retype(QWidget *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // A box without text takes clicks on its indicator only.
    static void clickBox(QCheckBox *box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        // SE_CheckBoxClickRect is the area the box answers to. Its centre hits the indicator even
        // when the box has no text.
        const QRect hit = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, hit.center());
    }

    QString fileText() const
    {
        QFile file(home.settingsFile());
        // Reads the settings file straight from disk. It gives an empty string when the file
        // cannot be opened, which then fails the contains checks.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    IsolatedHome home;
    std::unique_ptr<Servo> tile;
    std::unique_ptr<QSignalSpy> announces;
    std::unique_ptr<QSignalSpy> opened;
    std::unique_ptr<QSignalSpy> closed;
};

// Visible top-level windows named "servoconfig", the name the pop-up's form gives its dialog.
// Hidden ones that are waiting to be deleted are left out.
QList<QDialog *> openPopups()
{
    QList<QDialog *> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("servoconfig") && w->isVisible())
            list.append(qobject_cast<QDialog *>(w));
    return list;
}

} // namespace

class TestServoPopup : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void formCells_data();
    void formCells();
    void openShowsStoredSettings_data();
    void openShowsStoredSettings();
    void closeWithoutChangeStoresEveryKey_data();
    void closeWithoutChangeStoresEveryKey();
    void editAndClose();
    void clearedAliasStoresDefaultName();
    void aliasIsShownAsWritten_data();
    void aliasIsShownAsWritten();
    void slideFollowBoxSwitchesSendMode_data();
    void slideFollowBoxSwitchesSendMode();
    void newLimitsClampTheTile_data();
    void newLimitsClampTheTile();
    void loweringMaximumSendsOneCommand();
    void minimumAboveMaximumIsPutInOrder();
    void secondPressRaisesTheOpenPopup();
    void pressWhileClosingOpensNothing();

    void colourRoundTrip_data();
    void colourRoundTrip();
    void cancelKeepsTheColour();
    void colourFromStyleSetByLoader();
    void outOfRangeColourGivesBlack();
    void colourDialogGoesWithThePopup();
    void popupGoesWithItsTile();

};

void TestServoPopup::init()
{
    testkit::failOnConnectWarnings();
}

void TestServoPopup::formCells_data()
{
    // Each row names a form widget and the grid row and column it must fill, one cell each.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("alias label") << "Alias_label" << 0 << 0;
    QTest::newRow("alias") << "lineEdit_SN" << 0 << 1;
    QTest::newRow("min label") << "min_label" << 1 << 0;
    QTest::newRow("min") << "MinspinBox" << 1 << 1;
    QTest::newRow("max label") << "max_label" << 2 << 0;
    QTest::newRow("max") << "MaxspinBox" << 2 << 1;
    QTest::newRow("lock label") << "label" << 4 << 0;
    QTest::newRow("lock") << "checkBox" << 4 << 1;
    QTest::newRow("slide label") << "label_slide" << 6 << 0;
    QTest::newRow("slide") << "slidefollow" << 6 << 1;
}

void TestServoPopup::formCells()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    // Built straight from the form, with no tile, so the form is checked as designed.
    QDialog dialog;
    Ui_servoconfig form;
    form.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("servoconfig"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Setting"));
    QCOMPARE(dialog.size(), QSize(284, 207));
    auto *w = dialog.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), &dialog);
    // gridCell gives the row, column, row span and column span.
    QCOMPARE(testkit::gridCell(form.gridLayout, w), QList<int>({row, column, 1, 1}));
    // The colour row spans both columns, rows 3 and 5 stay empty.
    QCOMPARE(testkit::gridCell(form.gridLayout, form.horizontalLayout), QList<int>({7, 0, 1, 2}));
    QCOMPARE(form.horizontalLayout->indexOf(form.color_label), 0);
    // The lock box takes no keyboard focus.
    QCOMPARE(form.checkBox->focusPolicy(), Qt::NoFocus);
    // Before a tile fills them, the boxes show 2500 and 500.
    QCOMPARE(form.MaxspinBox->value(), 2500);
    QCOMPARE(form.MinspinBox->value(), 500);
}

void TestServoPopup::openShowsStoredSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Settings>("keys");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("slideRowShown");
    QTest::addColumn<bool>("follow");

    // In mode 0 the slide-follow row is shown and ticked when no key is stored. In mode 1 that row
    // is hidden.
    QTest::newRow("no keys, sync") << 0 << Settings() << "S3" << 500 << 2500 << false << true << true;
    QTest::newRow("no keys, async") << 1 << Settings() << "S3" << 500 << 2500 << false << false << false;
    QTest::newRow("stored values") << 0
                                   << Settings{{"S3Alias", "Knee"},
                                               {"S3MinValue", "800"},
                                               {"S3MaxValue", "2200"},
                                               {"S3LockMove", "Yes"},
                                               {"S3SlideFollow", "No"}}
                                   << "Knee" << 800 << 2200 << true << true << false;
    // Stored limits of 100 and 3000 appear held to the boxes' 500 to 2500 range.
    QTest::newRow("limits outside the boxes are shown clamped")
        << 0 << Settings{{"S3MinValue", "100"}, {"S3MaxValue", "3000"}} << "S3" << 500 << 2500 << false << true
        << true;
    // Texts that are no number read as 0, so both boxes show their lowest value, 500.
    QTest::newRow("text that is no number") << 0 << Settings{{"S3MinValue", "abc"}, {"S3MaxValue", "x"}} << "S3"
                                            << 500 << 500 << false << true << true;
    // As in the tile, lower-case "no" locks and lower-case "yes" does not follow. The empty alias
    // shows as S3.
    QTest::newRow("lock and follow compared exactly")
        << 0 << Settings{{"S3LockMove", "no"}, {"S3SlideFollow", "yes"}, {"S3Alias", ""}} << "S3" << 500 << 2500
        << true << true << false;
}

void TestServoPopup::openShowsStoredSettings()
{
    QFETCH(int, mode);
    QFETCH(Settings, keys);
    QFETCH(QString, alias);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, locked);
    QFETCH(bool, slideRowShown);
    QFETCH(bool, follow);

    TileFixture f(3, mode, keys);
    f.open();
    QCOMPARE(f.opened->count(), 1);
    QVERIFY(f.tile->configPopupOpen);
    QVERIFY(f.tile->configPopup);
    QVERIFY(f.tile->configPopup->isVisible());
    // The pop-up has no parent widget, so it is a window of its own.
    QVERIFY(!f.tile->configPopup->parentWidget());
    QCOMPARE(f.tile->configPopup->windowTitle(), QStringLiteral("Setting"));
    QCOMPARE(f.form()->lineEdit_SN->text(), alias);
    QCOMPARE(f.form()->MinspinBox->value(), minimum);
    QCOMPARE(f.form()->MaxspinBox->value(), maximum);
    QCOMPARE(f.form()->checkBox->isChecked(), locked);
    QCOMPARE(f.tile->lockMove, locked);
    // isVisible is true only for a shown widget, and open() shows the pop-up, so this tells hidden
    // rows from shown ones.
    QCOMPARE(f.form()->slidefollow->isVisible(), slideRowShown);
    QCOMPARE(f.form()->label_slide->isVisible(), slideRowShown);
    if (slideRowShown)
        QCOMPARE(f.form()->slidefollow->isChecked(), follow);

    // The swatch sits in the colour row and shows the tile's group colour.
    QVERIFY(f.tile->colorMaster);
    // A colour swatch is made for each pop-up as its child and placed in the colour row. It starts
    // with channel 3's group colour, 200,200,100.
    QCOMPARE(f.tile->colorMaster->parentWidget(), f.tile->configPopup);
    QVERIFY(f.form()->horizontalLayout_2->indexOf(f.tile->colorMaster) >= 0);
    QCOMPARE(f.tile->colorMaster->minimumSize(), QSize(30, 30));
    QCOMPARE(f.tile->colorMaster->color, QColor(200, 200, 100));
    QVERIFY(f.close());
}

void TestServoPopup::closeWithoutChangeStoresEveryKey_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("sync") << 0;
    QTest::newRow("async") << 1;
}

void TestServoPopup::closeWithoutChangeStoresEveryKey()
{
    QFETCH(int, mode);
    TileFixture f(12, mode);
    // Saved to prove that closing without a change leaves the frame colour as it was.
    const QString frameStyle = f.tile->frame->styleSheet();
    f.open();
    QVERIFY(f.close());

    // closed fires once, and the pop-up, form and swatch pointers are all cleared. Nothing is
    // announced, and the tile keeps its defaults.
    QCOMPARE(f.closed->count(), 1);
    QVERIFY(!f.tile->configPopup);
    QVERIFY(!f.tile->configPopupUi);
    QVERIFY(!f.tile->colorMaster);
    QCOMPARE(f.announces->count(), 0);
    QCOMPARE(f.tile->label->text(), QStringLiteral("S12"));
    QCOMPARE(f.tile->frame->styleSheet(), frameStyle);
    QCOMPARE(f.tile->slider_minimum(), 500);
    QCOMPARE(f.tile->slider_maximum(), 2500);
    QCOMPARE(f.tile->getValue(), 1500);

    // Written to the file itself, not only to an object's cache.
    const QString text = f.fileText();
    // Reading the file itself shows the keys were written out at the close. Every key is stored
    // even though nothing changed; if the first check fails, the whole file text is printed.
    QVERIFY2(text.contains(QLatin1String("S12MinValue=500")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("S12MaxValue=2500")));
    QVERIFY(text.contains(QLatin1String("S12Alias=S12")));
    QVERIFY(text.contains(QLatin1String("S12LockMove=No")));
    // SlideFollow is stored only in mode 0, the mode whose pop-up shows that row.
    QCOMPARE(text.contains(QLatin1String("S12SlideFollow=Yes")), mode == 0);
    QCOMPARE(f.home.hasSetting(QStringLiteral("S12SlideFollow")), mode == 0);
}

void TestServoPopup::editAndClose()
{
    TileFixture f(5, 0);
    f.open();
    // retype and clickBox change only the pop-up's widgets. The tile takes the new settings when
    // the pop-up closes.
    TileFixture::retype(f.form()->lineEdit_SN, QStringLiteral("Elbow"));
    TileFixture::retype(f.form()->MinspinBox, QStringLiteral("700"));
    TileFixture::retype(f.form()->MaxspinBox, QStringLiteral("2300"));
    TileFixture::clickBox(f.form()->checkBox);
    QVERIFY(f.form()->checkBox->isChecked());
    // Nothing applies while the pop-up is open.
    QCOMPARE(f.tile->label->text(), QStringLiteral("S5"));
    QCOMPARE(f.tile->slider_maximum(), 2500);
    QVERIFY(!f.tile->lockMove);

    // On close, the alias, both limits and the lock reach both the tile and the settings file; the
    // lock is stored as "Yes".
    QVERIFY(f.close());
    QCOMPARE(f.tile->label->text(), QStringLiteral("Elbow"));
    QCOMPARE(f.tile->slider_minimum(), 700);
    QCOMPARE(f.tile->slider_maximum(), 2300);
    QCOMPARE(f.tile->dgdd->minimum(), 700);
    QCOMPARE(f.tile->dgdd->maximum(), 2300);
    QVERIFY(f.tile->lockMove);
    QCOMPARE(f.home.readSetting(QStringLiteral("S5Alias")), QStringLiteral("Elbow"));
    QCOMPARE(f.home.readSetting(QStringLiteral("S5MinValue")), QStringLiteral("700"));
    QCOMPARE(f.home.readSetting(QStringLiteral("S5MaxValue")), QStringLiteral("2300"));
    QCOMPARE(f.home.readSetting(QStringLiteral("S5LockMove")), QStringLiteral("Yes"));

    // A locked tile starts no drag.
    QSignalSpy drags(f.tile.get(), SIGNAL(mouse_motion(int, int, int)));
    // The tile is now locked, so a press, move and release on its frame emit no mouse_motion.
    QTest::mousePress(f.tile->frame, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(f.tile->frame, QPoint(25, 15));
    QTest::mouseRelease(f.tile->frame, Qt::LeftButton, {}, QPoint(25, 15));
    QCOMPARE(drags.count(), 0);

    // The next opening shows what was stored.
    f.open();
    // Reopening shows the values just stored.
    QCOMPARE(f.form()->lineEdit_SN->text(), QStringLiteral("Elbow"));
    QCOMPARE(f.form()->MinspinBox->value(), 700);
    QCOMPARE(f.form()->MaxspinBox->value(), 2300);
    QVERIFY(f.form()->checkBox->isChecked());
    // Unticking the lock and closing frees the tile again and stores "No".
    TileFixture::clickBox(f.form()->checkBox);
    QVERIFY(f.close());
    QVERIFY(!f.tile->lockMove);
    QCOMPARE(f.home.readSetting(QStringLiteral("S5LockMove")), QStringLiteral("No"));
}

void TestServoPopup::clearedAliasStoresDefaultName()
{
    TileFixture f(7, 0, {{"S7Alias", "Hip"}});
    QCOMPARE(f.tile->label->text(), QStringLiteral("Hip"));
    f.open();
    // An empty alias falls back to S followed by the channel, both on the label and in the file.
    TileFixture::retype(f.form()->lineEdit_SN, QString());
    QVERIFY(f.form()->lineEdit_SN->text().isEmpty());
    QVERIFY(f.close());
    QCOMPARE(f.tile->label->text(), QStringLiteral("S7"));
    QCOMPARE(f.home.readSetting(QStringLiteral("S7Alias")), QStringLiteral("S7"));
}

void TestServoPopup::aliasIsShownAsWritten_data()
{
    QTest::addColumn<bool>("typed"); // in the pop-up, else stored in the settings file
    QTest::newRow("from the settings file") << false;
    QTest::newRow("typed in the pop-up") << true;
}

void TestServoPopup::aliasIsShownAsWritten()
{
    QFETCH(bool, typed);
    // An alias that as markup would load a tall picture into the name label.
    QTemporaryDir dir;
    // A 20 by 400 picture saved in a temporary directory. The alias is an img tag naming it, so a
    // label that read the alias as rich text would grow to about 400 pixels high.
    const QString picture = dir.filePath(QStringLiteral("tall.png"));
    QImage tall(20, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QVERIFY(tall.save(picture));
    const QString alias = QStringLiteral("<img src=\"%1\">").arg(picture);

    // typed picks how the alias arrives: stored before the tile is built, or typed into the pop-up
    // and applied on close.
    TileFixture f(6, 0, typed ? Settings{} : Settings{{"S6Alias", alias}});
    if (typed) {
        f.open();
        TileFixture::retype(f.form()->lineEdit_SN, alias);
        QVERIFY(f.close());
    }
    // The label's text equals the tag exactly.
    QCOMPARE(f.tile->label->text(), alias);
    // One line of text, as wide as the characters written: no picture.
    const QSize shown = f.tile->label->sizeHint();
    // A height under 100 and a width at least that of the tag's characters show that the label
    // draws the characters, not the picture.
    QVERIFY2(shown.height() < 100, qPrintable(QString::number(shown.height())));
    QVERIFY(shown.width() >= f.tile->label->fontMetrics().horizontalAdvance(alias));
}

void TestServoPopup::slideFollowBoxSwitchesSendMode_data()
{
    // Each row gives the stored SlideFollow text, whether the pop-up's box is clicked, and the
    // resulting follow state and stored value. An empty stored text counts as following.
    QTest::addColumn<QString>("storedFollow");
    QTest::addColumn<bool>("clickBox");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<QString>("stored");
    QTest::newRow("untick: send on release") << "Yes" << true << false << "No";
    QTest::newRow("tick: follow the slider") << "No" << true << true << "Yes";
    QTest::newRow("keep following") << "" << false << true << "Yes";
    QTest::newRow("keep sending on release") << "No" << false << false << "No";
}

void TestServoPopup::slideFollowBoxSwitchesSendMode()
{
    QFETCH(QString, storedFollow);
    QFETCH(bool, clickBox);
    QFETCH(bool, follow);
    QFETCH(QString, stored);
    // Channel 2 in mode 0, so the slide-follow row is shown.
    TileFixture f(2, 0, {{"S2SlideFollow", storedFollow}});
    f.open();
    if (clickBox)
        TileFixture::clickBox(f.form()->slidefollow);
    QVERIFY(f.close());
    QCOMPARE(f.tile->slideFollow, follow);
    QCOMPARE(f.home.readSetting(QStringLiteral("S2SlideFollow")), stored);

    // Three steps of the slider, then its release: one announce per step
    // when the tile follows its slider, one at the release otherwise.
    f.announces->clear();
    QList<int> seen;
    // Records the value at each announce; the handler stays connected for the rest of the test.
    connect(f.tile.get(), &Servo::sigValueChanged, f.tile.get(), [&] { seen.append(f.tile->getValue()); });
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.tile->horizontalSlider, Qt::Key_Right);
    QCOMPARE(f.announces->count(), follow ? 3 : 0);
    // Emitting sliderReleased directly gives a release without a mouse drag. In follow mode it
    // adds no announce.
    emit f.tile->horizontalSlider->sliderReleased();
    QCOMPARE(f.announces->count(), follow ? 3 : 1);
    // Follow mode announces 1510, 1520 and 1530. Release mode announces once, with the final 1530.
    QCOMPARE(seen, follow ? QList<int>({1510, 1520, 1530}) : QList<int>({1530}));
}

void TestServoPopup::newLimitsClampTheTile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("follow");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("announces");
    QTest::addColumn<int>("value");
    // Only in mode 0 with slide follow does the close announce when it clamps the value, once,
    // with the clamped value. Lowering the maximum to 1200 moves 1500 down to 1200.
    QTest::newRow("sync, slide follow, lower maximum") << 0 << "" << 500 << 1200 << 1 << 1200;
    // Raising the minimum to 1800 lifts 1500 to 1800 and announces it.
    QTest::newRow("sync, slide follow, raise minimum") << 0 << "Yes" << 1800 << 2500 << 1 << 1800;
    // 1500 is inside 1000 to 2000, so nothing moves and nothing is announced.
    QTest::newRow("sync, slide follow, value stays inside") << 0 << "" << 1000 << 2000 << 0 << 1500;
    // In release mode, as in mode 1, the value is clamped to 1200 without an announce.
    QTest::newRow("sync, send on release") << 0 << "No" << 500 << 1200 << 0 << 1200;
    QTest::newRow("async") << 1 << "" << 500 << 1200 << 0 << 1200;
}

void TestServoPopup::newLimitsClampTheTile()
{
    QFETCH(int, mode);
    QFETCH(QString, follow);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, announces);
    QFETCH(int, value);
    // An empty SlideFollow text counts as following.
    TileFixture f(4, mode, {{"S4SlideFollow", follow}});
    f.open();
    TileFixture::retype(f.form()->MinspinBox, QString::number(minimum));
    TileFixture::retype(f.form()->MaxspinBox, QString::number(maximum));
    // Typing limits in the pop-up announces nothing before the close.
    QCOMPARE(f.announces->count(), 0);

    QList<int> announced;
    connect(f.tile.get(), &Servo::sigValueChanged, f.tile.get(), [&] { announced.append(f.tile->getValue()); });
    QVERIFY(f.close());
    QCOMPARE(f.announces->count(), announces);
    for (const QList<QVariant> &args : *f.announces)
        QCOMPARE(args.at(0).toInt(), 4);
    // QList(count, value) holds count copies of value: one 1200 for the first row, and an empty
    // list for the rows that announce nothing.
    QCOMPARE(announced, QList<int>(announces, value));
    QCOMPARE(f.tile->getValue(), value);
    QCOMPARE(f.tile->dgdd->value(), value);
    QCOMPARE(f.tile->horizontalSlider->value(), value);
}

void TestServoPopup::loweringMaximumSendsOneCommand()
{
    // The whole road: the main window's default panel, a board on a
    // pseudo-terminal, the pop-up of channel 4 lowering its maximum below
    // the tile's value. Exactly one position command leaves at the close.
    testkit::BoardWindow world;
    // The expected bytes show that servo[3] is the tile whose commands carry channel 4.
    Widget *w = world.makeWindow(0);
    QVERIFY(world.openPort());
    Servo *tile = w->servo[3];
    QVERIFY(tile && tile->slideFollow);
    QTest::mouseClick(tile->ui->pushButton, Qt::LeftButton);
    QVERIFY(tile->configPopupUi);
    // 1200 is below the tile's 1500, so the close clamps the value and announces.
    TileFixture::retype(tile->configPopupUi->MaxspinBox, QStringLiteral("1200"));
    tile->configPopup->close();
    QVERIFY(QTest::qWaitFor([tile] { return !tile->configPopupOpen; }, 5000));
    // "#4P1200\r\n" is nine bytes. After they arrive, spin(50) gives any further bytes time to
    // come in, so the exact compare proves that only one command left.
    QVERIFY(world.board.waitForBytes(9));
    testkit::spin(50);
    QCOMPARE(world.board.received(), QByteArray("#4P1200\r\n"));
    // The window's SliderSetAngle stays at 1500 through the close.
    QCOMPARE(w->ui->SliderSetAngle->value(), 1500);
}

void TestServoPopup::minimumAboveMaximumIsPutInOrder()
{
    TileFixture f(6, 0);
    f.open();
    // While the pop-up is open, the boxes accept a minimum above the maximum; only the close puts
    // them in order.
    TileFixture::retype(f.form()->MaxspinBox, QStringLiteral("1000"));
    TileFixture::retype(f.form()->MinspinBox, QStringLiteral("2000"));
    QCOMPARE(f.form()->MinspinBox->value(), 2000);
    QCOMPARE(f.form()->MaxspinBox->value(), 1000);
    QVERIFY(f.close());

    // The close swaps the two limits: 1000 becomes the minimum and 2000 the maximum. The tile
    // takes that range, with 1500 inside it.
    QCOMPARE(f.home.readSetting(QStringLiteral("S6MinValue")), QStringLiteral("1000"));
    QCOMPARE(f.home.readSetting(QStringLiteral("S6MaxValue")), QStringLiteral("2000"));
    QCOMPARE(f.tile->slider_minimum(), 1000);
    QCOMPARE(f.tile->slider_maximum(), 2000);
    QCOMPARE(f.tile->dgdd->minimum(), 1000);
    QCOMPARE(f.tile->dgdd->maximum(), 2000);
    QCOMPARE(f.tile->getValue(), 1500);
    // The tile can still be moved inside its range.
    QTest::keyClick(f.tile->horizontalSlider, Qt::Key_Right);
    // A Right key steps by 10 to 1510, showing that the reordered range works.
    QCOMPARE(f.tile->getValue(), 1510);
}

void TestServoPopup::secondPressRaisesTheOpenPopup()
{
    TileFixture f(9, 0);
    f.open();
    // The QPointer turns null when the dialog is destroyed, and the checks after the close rely on
    // that.
    QPointer<QDialog> first = f.tile->configPopup;
    Ui_servoconfig *firstForm = f.form();
    XColorMaster *firstSwatch = f.tile->colorMaster;
    TileFixture::retype(firstForm->lineEdit_SN, QStringLiteral("Wrist"));

    // A second press while the pop-up is open creates nothing. The dialog, form and swatch are the
    // same, the typed "Wrist" is kept, no second open signal fires, and only one pop-up is
    // visible.
    f.open();
    QCOMPARE(f.opened->count(), 1);
    QCOMPARE(f.tile->configPopup, first.data());
    QCOMPARE(f.form(), firstForm);
    QCOMPARE(f.tile->colorMaster, firstSwatch);
    QCOMPARE(openPopups().size(), 1);
    QCOMPARE(f.form()->lineEdit_SN->text(), QStringLiteral("Wrist"));

    QVERIFY(f.close());
    // Closing destroyed the first pop-up and applied the alias typed into it.
    QVERIFY(first.isNull());
    QCOMPARE(f.closed->count(), 1);
    QCOMPARE(f.tile->label->text(), QStringLiteral("Wrist"));

    // After the close, a press opens a fresh pop-up again.
    f.open();
    // A press after the close builds a new pop-up and emits the open signal again; the new pop-up
    // shows the stored alias.
    QCOMPARE(f.opened->count(), 2);
    QVERIFY(f.tile->configPopup);
    QCOMPARE(f.form()->lineEdit_SN->text(), QStringLiteral("Wrist"));
    QVERIFY(f.close());
    QCOMPARE(f.closed->count(), 2);
}

void TestServoPopup::pressWhileClosingOpensNothing()
{
    TileFixture f(10, 0);
    f.open();
    QPointer<QDialog> popup = f.tile->configPopup;
    popup->close(); // hidden now, destroyed by the event loop
    // The pop-up is hidden but not yet destroyed, so configPopupOpen is still set. This press
    // neither opens a pop-up nor emits the open signal.
    f.open();
    QCOMPARE(f.opened->count(), 1);
    // Once the event loop destroys the pop-up, the closing runs once and no pop-up window stays
    // visible.
    QVERIFY(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
    QVERIFY(!f.tile->configPopupOpen);
    QCOMPARE(f.closed->count(), 1);
    QVERIFY(openPopups().isEmpty());
}

void TestServoPopup::colourRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("sync") << 0;
    QTest::newRow("async") << 1;
}

void TestServoPopup::colourRoundTrip()
{
    QFETCH(int, mode);
    // Channel 9 is in the 9 to 16 group, so the swatch starts at 200,100,200. Opening also fills
    // colorR, colorG and colorB with that colour.
    TileFixture f(9, mode);
    f.open();
    XColorMaster *swatch = f.tile->colorMaster;
    QCOMPARE(swatch->color, QColor(200, 100, 200));
    QCOMPARE(f.tile->colorR, 200);
    QCOMPARE(f.tile->colorG, 100);
    QCOMPARE(f.tile->colorB, 200);

    // Open the picker from the swatch, choose a hue and a point, press OK.
    QTest::mouseClick(swatch, Qt::LeftButton);
    XColorDialog *picker = swatch->dialog;
    QVERIFY(picker->isVisible());
    // The picker shows the swatch's colour as its previous colour.
    QCOMPARE(picker->colorPreview->previousColor, QColor(200, 100, 200));
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    // Hue 120 is set on the slider directly. The press at the square's centre and the release 62
    // pixels right and down pick a point expected to give saturation and value 0.75.
    picker->hueSlider->setValue(120);
    XColorSquare *square = picker->colorSquare;
    const QPoint centre(square->width() / 2, square->height() / 2);
    QTest::mousePress(square, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(square, Qt::LeftButton, {}, centre + QPoint(62, 62));
    const QColor chosen = square->color();
    // Compared as rgb, so both sides are reduced to the same 8-bit components.
    QCOMPARE(chosen.rgb(), QColor::fromHsvF(120 / 360.0f, 0.75f, 0.75f).rgb());
    QTest::mouseClick(picker->ui->OK, Qt::LeftButton);
    // OK hides the picker and sets the swatch, but the tile keeps its old frame colour until the
    // pop-up closes.
    QVERIFY(!picker->isVisible());
    QCOMPARE(swatch->color, chosen);
    // The tile changes only when the pop-up closes.
    QVERIFY(f.tile->frame->styleSheet().contains(QLatin1String("rgba(200,100,200,255)")));

    QVERIFY(f.close());
    // On close, the chosen colour reaches the frame, the stop button in mode 1, and all three
    // colour fields.
    const QString rgba = QStringLiteral("rgba(%1,%2,%3,255)").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue());
    QVERIFY2(f.tile->frame->styleSheet().contains(rgba), qPrintable(f.tile->frame->styleSheet()));
    QCOMPARE(f.tile->pushButton_stop->styleSheet().contains(rgba), mode == 1);
    QCOMPARE(f.tile->colorR, chosen.red());
    QCOMPARE(f.tile->colorG, chosen.green());
    QCOMPARE(f.tile->colorB, chosen.blue());
    // The colour is not stored with the other keys.
    QVERIFY(!f.home.hasSetting(QStringLiteral("S9ColorR")));

    // The next pop-up reads the colour back from the frame.
    f.open();
    // The reopened swatch takes the colour read back from the frame's style sheet.
    QCOMPARE(f.tile->colorMaster->color, QColor(chosen.red(), chosen.green(), chosen.blue()));
    QVERIFY(f.close());
}

void TestServoPopup::cancelKeepsTheColour()
{
    TileFixture f(20, 0);
    f.open();
    QTest::mouseClick(f.tile->colorMaster, Qt::LeftButton);
    XColorDialog *picker = f.tile->colorMaster->dialog;
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    // Moving the hue and then pressing Cancel leaves the swatch at channel 20's group colour,
    // 255,160,160. The close keeps that colour on the frame.
    picker->hueSlider->setValue(200);
    QTest::mouseClick(picker->ui->Cancel, Qt::LeftButton);
    QVERIFY(!picker->isVisible());
    QCOMPARE(f.tile->colorMaster->color, QColor(255, 160, 160));
    QVERIFY(f.close());
    QVERIFY(f.tile->frame->styleSheet().contains(QLatin1String("rgba(255,160,160,255)")));
}

void TestServoPopup::colourFromStyleSetByLoader()
{
    TileFixture f(30, 0);
    // A colour set through Set_Style, with no pop-up involved, is what the next pop-up's swatch
    // shows.
    f.tile->Set_Style(12, 34, 56);
    f.open();
    QCOMPARE(f.tile->colorMaster->color, QColor(12, 34, 56));
    QVERIFY(f.close());
    QVERIFY(f.tile->frame->styleSheet().contains(QLatin1String("rgba(12,34,56,255)")));
}

void TestServoPopup::outOfRangeColourGivesBlack()
{
    TileFixture f(1, 0);
    // 300 is out of range for a colour component, so the swatch's QColor is invalid while colorR
    // holds 300. Closing then applies black and resets all three fields to 0.
    f.tile->Set_Style(300, 20, 30);
    f.open();
    QVERIFY(!f.tile->colorMaster->color.isValid());
    QCOMPARE(f.tile->colorR, 300);
    QVERIFY(f.close());
    QCOMPARE(f.tile->colorR, 0);
    QCOMPARE(f.tile->colorG, 0);
    QCOMPARE(f.tile->colorB, 0);
    QVERIFY(f.tile->frame->styleSheet().contains(QLatin1String("rgba(0,0,0,255)")));
}

void TestServoPopup::colourDialogGoesWithThePopup()
{
    TileFixture f(14, 0);
    f.open();
    QTest::mouseClick(f.tile->colorMaster, Qt::LeftButton);
    // The picker is tracked by QPointer because closing the pop-up destroys the picker as well.
    QPointer<XColorDialog> picker = f.tile->colorMaster->dialog;
    QVERIFY(picker->isVisible());
    QVERIFY(f.close());
    QVERIFY(picker.isNull());
}

void TestServoPopup::popupGoesWithItsTile()
{
    TileFixture f(15, 0);
    f.open();
    QPointer<QDialog> popup = f.tile->configPopup;
    // Watches the form object of the open pop-up.
    const testkit::DeletionWatch form(f.tile->configPopupUi);
    // Destroying the tile deletes the form at once, while the dialog goes later through the event
    // loop, so only the dialog needs the wait.
    f.tile.reset();
    QVERIFY(form.deleted());
    QVERIFY(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
    QVERIFY(openPopups().isEmpty());
}

QTEST_MAIN(TestServoPopup)
#include "tst_servo_popup.moc"
