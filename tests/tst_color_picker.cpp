// The colour picker: swatch, dialog, hue slider, saturation/value square and
// preview, driven with the mouse and the keyboard.
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "testkit.h"
#include "ui_XColorDialog.h"
#include "xcolorpicker.h"

namespace {

// The hue list of the slider, top to bottom.
QList<QColor> hueColours()
{
    // Seven stops from top to bottom, with red at both ends so the hue wheel closes at 0 and 360.
    // The gradient test spaces these stops at i/6, so index 2 (blue) sits two sixths down.
    return {QColor(255, 0, 0),   QColor(255, 0, 255), QColor(0, 0, 255), QColor(0, 255, 255),
            QColor(0, 255, 0),   QColor(255, 255, 0), QColor(255, 0, 0)};
}

// Compares colours by their RGB values only. QColor's equality also compares the colour spec, so a
// colour built from HSV would not equal the same colour built from RGB.
QList<QRgb> rgbs(const QList<QColor> &colours)
{
    QList<QRgb> list;
    for (const QColor &c : colours)
        list.append(c.rgb());
    return list;
}

// A shown dialog, so that its layout has sized the square.
struct ShownDialog {
    // The result of the wait is stored, not checked here. QVERIFY only returns from the function
    // it is in, so it could not stop a test from inside a constructor. Each test checks `exposed`
    // itself before it touches the square.
    ShownDialog()
    {
        dialog.show();
        exposed = QTest::qWaitForWindowExposed(&dialog);
    }
    // In the square's own coordinates, with integer halves. The mouse tests give their offsets
    // from this point, and a 248-wide square maps 62 pixels to a quarter of its range.
    QPoint centre() const
    {
        return QPoint(dialog.colorSquare->width() / 2, dialog.colorSquare->height() / 2);
    }
    XColorDialog dialog;
    // Stays false if the window is not exposed within the wait, and the tests then fail at once.
    bool exposed = false;
};

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dialogForm();
    void swatchStartsHidden();
    void gradientStops();
    void squareTakesAColour_data();
    void squareTakesAColour();
    void squareSettersClamp_data();
    void squareSettersClamp();
    void hueSliderKeys_data();
    void hueSliderKeys();
    void hueAtTheTopIsRed();
    void pickWithTheMouse_data();
    void pickWithTheMouse();
    void onlyTheLeftButtonPicks();
    void swatchPress_data();
    void swatchPress();
    void okAndCancel_data();
    void okAndCancel();
    void reopeningKeepsSliderAndRing();
    void updateLeavesSignalsOn();

    void squareImage();
    void paintedPreview();
    void paintedHueSlider();
    void paintedSwatch();
};

// Qt runs init before every test function, so this setting holds for each test, data rows
// included.
void TestColorPicker::init()
{
    testkit::failOnConnectWarnings();
}

// The widget tree comes from the generated form. Here the square is first in LeftLayout and the
// slider second. Equal minimum and maximum sizes make the window a fixed 435 by 276.
void TestColorPicker::dialogForm()
{
    XColorDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("XColorDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Color Plane"));
    QCOMPARE(dialog.minimumSize(), QSize(435, 276));
    QCOMPARE(dialog.maximumSize(), QSize(435, 276));
    QVERIFY(!dialog.parentWidget());
    QCOMPARE(dialog.ui->LeftLayout->indexOf(dialog.colorSquare), 0);
    QCOMPARE(dialog.ui->LeftLayout->indexOf(dialog.hueSlider), 1);
    QVERIFY(dialog.ui->TopLayout->indexOf(dialog.colorPreview) >= 0);
    QCOMPARE(dialog.ui->DownLayout->indexOf(dialog.ui->OK), 0);
    QCOMPARE(dialog.ui->DownLayout->indexOf(dialog.ui->Cancel), 1);
    QCOMPARE(dialog.ui->OK->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.ui->Cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.ui->OK->maximumSize(), QSize(60, 23));
    QCOMPARE(dialog.hueSlider->orientation(), Qt::Vertical);
    QCOMPARE(dialog.hueSlider->minimum(), 0);
    QCOMPARE(dialog.hueSlider->maximum(), 360);
    QCOMPARE(dialog.hueSlider->value(), 0);
    // The stops are compared through rgbs, because the slider's colours may not share the spec of
    // the literals.
    QCOMPARE(rgbs(dialog.hueSlider->colors), rgbs(hueColours()));
    QCOMPARE(dialog.colorSquare->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(dialog.colorSquare->squareWidth, 248);
    QCOMPARE(dialog.colorPreview->sizeHint(), QSize(24, 24));
}

// The swatch's parent deletes it. The dialog has no parent, so it is a separate top-level window
// that starts hidden.
void TestColorPicker::swatchStartsHidden()
{
    QWidget owner;
    auto *swatch = new XColorMaster(&owner);
    QCOMPARE(swatch->color, QColor(0, 255, 0));
    QCOMPARE(swatch->squareWidth, 25);
    QVERIFY(swatch->dialog);
    QVERIFY(!swatch->dialog->parentWidget());
    QVERIFY(!swatch->dialog->isVisible());
    // The backdrop image does not exist: the backdrop paints nothing.
    QCOMPARE(swatch->background.style(), Qt::NoBrush);
}

// By default the slider runs black to white along x, with its final stop at (1, 0). Turned
// vertical, the final stop becomes (0, 1).
void TestColorPicker::gradientStops()
{
    XGradientSlider slider;
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QCOMPARE(rgbs(slider.colors), QList<QRgb>({QColor(Qt::black).rgb(), QColor(Qt::white).rgb()}));
    QLinearGradient horizontal = slider.gradient();
    QCOMPARE(horizontal.finalStop(), QPointF(1, 0));

    slider.setOrientation(Qt::Vertical);
    slider.setColors(hueColours());
    const QLinearGradient g = slider.gradient();
    // StretchToDeviceMode makes the stop coordinates fractions of the painted widget, so the
    // gradient fills any size.
    QCOMPARE(g.coordinateMode(), QGradient::StretchToDeviceMode);
    QCOMPARE(g.start(), QPointF(0, 0));
    QCOMPARE(g.finalStop(), QPointF(0, 1));
    const QGradientStops stops = g.stops();
    QCOMPARE(stops.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // qFuzzyCompare cannot compare against 0, so both sides are shifted by 1. The first stop,
        // 0, then compares as 1 against 1.
        QVERIFY(qFuzzyCompare(stops.at(i).first + 1, i / 6.0 + 1));
        QCOMPARE(stops.at(i).second.rgb(), hueColours().at(i).rgb());
    }
}

void TestColorPicker::squareTakesAColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("hue");
    // QColor gives achromatic colours such as grey and black no hue, and these rows expect the
    // square to take hue 0 for them. Teal (100, 200, 200) has hue 180 degrees, which is 0.5.
    QTest::newRow("grey gives the red square") << QColor(128, 128, 128) << 0.0;
    QTest::newRow("black") << QColor(0, 0, 0) << 0.0;
    QTest::newRow("red") << QColor(255, 0, 0) << 0.0;
    QTest::newRow("green") << QColor(0, 255, 0) << 1 / 3.0;
    QTest::newRow("a tile colour") << QColor(100, 200, 200) << 0.5;
}

void TestColorPicker::squareTakesAColour()
{
    QFETCH(QColor, colour);
    QFETCH(double, hue);
    XColorDialog dialog;
    dialog.SetColor(colour);
    XColorSquare *square = dialog.colorSquare;
    // Hue is compared as float so that rounding in values like 1/3 does not fail the check.
    QCOMPARE(float(square->hue), float(hue));
    QCOMPARE(square->saturation, double(colour.saturationF()));
    QCOMPARE(square->value, double(colour.valueF()));
    // SetColor stores the colour given as the preview's previous colour, while the preview's
    // current colour follows the square.
    QCOMPARE(dialog.colorPreview->previousColor, colour);
    QCOMPARE(dialog.colorPreview->color, square->color());
    QCOMPARE(square->color().rgb(), colour.rgb());
}

void TestColorPicker::squareSettersClamp_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("kept");
    // Each of hue, saturation and value is clamped to 0..1. For example, 1.5 is kept as 1.0 and
    // -0.2 as 0.0.
    QTest::newRow("hue inside") << QByteArray("hue") << 0.25 << 0.25;
    QTest::newRow("hue above") << QByteArray("hue") << 1.5 << 1.0;
    QTest::newRow("saturation below") << QByteArray("saturation") << -0.2 << 0.0;
    QTest::newRow("value above") << QByteArray("value") << 7.0 << 1.0;
}

void TestColorPicker::squareSettersClamp()
{
    QFETCH(QByteArray, property);
    QFETCH(double, given);
    QFETCH(double, kept);
    XColorSquare square;
    // setProperty returns true only for a declared Q_PROPERTY, so this also checks that the name
    // is a real property of the square.
    QVERIFY(square.setProperty(property.constData(), given));
    QCOMPARE(square.property(property.constData()).toDouble(), kept);
}

void TestColorPicker::hueSliderKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("sliderValue");
    // Up adds a single step and PageUp adds 10. End jumps to the maximum, 360. Down at 0 stays at
    // the minimum.
    QTest::newRow("three steps up") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 3;
    QTest::newRow("page up") << QList<int>{Qt::Key_PageUp} << 10;
    QTest::newRow("to the top") << QList<int>{Qt::Key_End} << 360;
    QTest::newRow("top then one down") << QList<int>{Qt::Key_End, Qt::Key_Down} << 359;
    QTest::newRow("down at the bottom") << QList<int>{Qt::Key_Down} << 0;
}

void TestColorPicker::hueSliderKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, sliderValue);
    XColorDialog dialog;
    dialog.SetColor(QColor(30, 120, 200));
    const QPointF ring = dialog.colorSquare->markerPos;
    QSignalSpy changed(&dialog, SIGNAL(colorChanged(QColor)));
    for (int key : keys)
        QTest::keyClick(dialog.hueSlider, Qt::Key(key));
    QCOMPARE(dialog.hueSlider->value(), sliderValue);
    // At 0 the slider never changed value, so no signal reached the square and it keeps what
    // SetColor gave it.
    if (sliderValue == 0)
        return; // the slider did not move: nothing changes
    // A hue change turns the colour under selection black.
    QCOMPARE(float(dialog.colorSquare->hue), float((sliderValue % 360) / 360.0));
    QCOMPARE(dialog.colorSquare->saturation, 0.0);
    QCOMPARE(dialog.colorSquare->value, 0.0);
    QCOMPARE(dialog.colorPreview->color.rgb(), QColor(Qt::black).rgb());
    QCOMPARE(dialog.colorPreview->previousColor, QColor(30, 120, 200));
    QCOMPARE(dialog.colorSquare->markerPos, ring);
    // Each key step emits a change, so there is at least one signal and the last one carries
    // black.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.last().at(0).value<QColor>().rgb(), QColor(Qt::black).rgb());
}

void TestColorPicker::hueAtTheTopIsRed()
{
    // Any warning while the slider is driven fails this test, since the pattern matches every
    // message.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    XColorDialog dialog;
    dialog.hueSlider->setValue(120);
    QCOMPARE(float(dialog.colorSquare->hue), float(1 / 3.0));
    // At 360 the hue wraps to 0, not 1. With full saturation and value the square then gives pure
    // red.
    dialog.hueSlider->setValue(360);
    QCOMPARE(dialog.colorSquare->hue, 0.0);
    dialog.colorSquare->setValue(1);
    dialog.colorSquare->setSaturation(1);
    QCOMPARE(dialog.colorSquare->color().rgb(), QColor(Qt::red).rgb());
}

void TestColorPicker::pickWithTheMouse_data()
{
    QTest::addColumn<QPoint>("offset"); // from the square's centre
    QTest::addColumn<QPointF>("ring");
    // The ring is (saturation, value) in 0..1, and value grows downwards. Worked example: +62 /
    // 248 = 0.25 gives x = 0.75, and -31 / 248 = -0.125 gives y = 0.375. Each axis is clamped on
    // its own, so +200 to the right gives (1, 0.5).
    QTest::newRow("centre") << QPoint(0, 0) << QPointF(0.5, 0.5);
    QTest::newRow("right and up") << QPoint(62, -31) << QPointF(0.75, 0.375);
    QTest::newRow("beyond top left") << QPoint(-400, -400) << QPointF(0, 0);
    QTest::newRow("beyond bottom right") << QPoint(400, 400) << QPointF(1, 1);
    QTest::newRow("beyond the right only") << QPoint(200, 0) << QPointF(1, 0.5);
}

void TestColorPicker::pickWithTheMouse()
{
    QFETCH(QPoint, offset);
    QFETCH(QPointF, ring);
    ShownDialog shown;
    QVERIFY(shown.exposed);
    XColorDialog &dialog = shown.dialog;
    // Hue 240 is set first, so the expected colour can be rebuilt from the ring alone.
    dialog.hueSlider->setValue(240);
    XColorSquare *square = dialog.colorSquare;
    QSignalSpy selected(square, SIGNAL(colorSelected(QColor)));

    // A press alone picks nothing; a move and the release pick.
    QTest::mousePress(square, Qt::LeftButton, {}, shown.centre() + QPoint(-10, -10));
    QCOMPARE(selected.count(), 0);
    // Only the press sets dragging; the move and the release each emit colorSelected once.
    QCOMPARE(square->dragging, 1);
    QTest::mouseMove(square, shown.centre() + offset / 2);
    QCOMPARE(selected.count(), 1);
    QTest::mouseRelease(square, Qt::LeftButton, {}, shown.centre() + offset);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(square->dragging, 0);

    QCOMPARE(square->markerPos, ring);
    QCOMPARE(square->saturation, ring.x());
    QCOMPARE(square->value, ring.y());
    // The expected colour is built with float HSV and the same spec the square uses, so it
    // compares with plain QCOMPARE.
    const QColor expected = QColor::fromHsvF(240 / 360.0f, float(ring.x()), float(ring.y()), 1.0f);
    QCOMPARE(selected.last().at(0).value<QColor>(), expected);
    // The preview's upper half follows the pick.
    QCOMPARE(dialog.colorPreview->color, expected);

    // Moves after the release pick nothing.
    QTest::mouseMove(square, shown.centre());
    QCOMPARE(selected.count(), 2);
}

void TestColorPicker::onlyTheLeftButtonPicks()
{
    ShownDialog shown;
    QVERIFY(shown.exposed);
    XColorSquare *square = shown.dialog.colorSquare;
    QSignalSpy selected(square, SIGNAL(colorSelected(QColor)));
    QTest::mousePress(square, Qt::RightButton, {}, shown.centre());
    QTest::mouseMove(square, shown.centre() + QPoint(30, 30));
    QTest::mouseRelease(square, Qt::RightButton, {}, shown.centre() + QPoint(30, 30));
    QCOMPARE(selected.count(), 0);
    // No left press means no drag, so the ring stays at its starting corner (0, 0).
    QCOMPARE(square->markerPos, QPointF(0, 0));
}

void TestColorPicker::swatchPress_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void TestColorPicker::swatchPress()
{
    QFETCH(int, button);
    QFETCH(bool, opens);
    QWidget owner;
    auto *swatch = new XColorMaster(&owner);
    swatch->resize(30, 30);
    swatch->color = QColor(10, 20, 30);
    owner.show();
    QTest::mouseClick(swatch, Qt::MouseButton(button));
    QCOMPARE(swatch->dialog->isVisible(), opens);
    // Only a left press loads the swatch's colour into the dialog. For the other buttons the
    // preview keeps its starting previous colour, blue.
    QCOMPARE(swatch->dialog->colorPreview->previousColor, opens ? QColor(10, 20, 30) : QColor(Qt::blue));

    if (opens) {
        // Pressing again while the dialog is open resets it to the swatch's colour.
        swatch->dialog->hueSlider->setValue(50);
        // A hue change blackens the current colour, so the reset on the second press is visible.
        QCOMPARE(swatch->dialog->colorPreview->color.rgb(), QColor(Qt::black).rgb());
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(swatch->dialog->colorPreview->color.rgb(), QColor(10, 20, 30).rgb());
    }
}

void TestColorPicker::okAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("changeHue");
    QTest::addColumn<QColor>("result");
    const QColor start(60, 160, 90);
    QTest::newRow("OK without a pick gives the opening colour")
        << true << false << QColor::fromHsvF(start.hueF(), start.saturationF(), start.valueF(), 1.0f);
    // Slider value 90 gives hue 0.25, and the hue change zeroes saturation and value, which is
    // black.
    QTest::newRow("OK after a hue change gives black") << true << true << QColor::fromHsvF(0.25f, 0, 0, 1.0f);
    QTest::newRow("Cancel keeps the swatch") << false << true << start;
}

void TestColorPicker::okAndCancel()
{
    QFETCH(bool, ok);
    QFETCH(bool, changeHue);
    QFETCH(QColor, result);
    QWidget owner;
    auto *swatch = new XColorMaster(&owner);
    swatch->color = QColor(60, 160, 90);
    owner.show();
    QTest::mouseClick(swatch, Qt::LeftButton);
    XColorDialog *dialog = swatch->dialog;
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QSignalSpy selected(dialog, SIGNAL(colorSelected(QColor)));
    if (changeHue)
        dialog->hueSlider->setValue(90);
    // OK emits colorSelected once and writes the colour to the swatch. Cancel emits nothing and
    // leaves the swatch's colour as it was.
    QTest::mouseClick(ok ? dialog->ui->OK : dialog->ui->Cancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(selected.count(), ok ? 1 : 0);
    QCOMPARE(swatch->color, result);
    QCOMPARE(swatch->color.rgb(), result.rgb());
}

void TestColorPicker::reopeningKeepsSliderAndRing()
{
    ShownDialog shown;
    QVERIFY(shown.exposed);
    XColorDialog &dialog = shown.dialog;
    dialog.hueSlider->setValue(100);
    QTest::mousePress(dialog.colorSquare, Qt::LeftButton, {}, shown.centre());
    QTest::mouseRelease(dialog.colorSquare, Qt::LeftButton, {}, shown.centre() + QPoint(31, 31));
    const QPointF ring = dialog.colorSquare->markerPos;
    // A drag 31 pixels right and down from the centre gives 0.5 + 31 / 248 = 0.625 on both axes.
    QCOMPARE(ring, QPointF(0.625, 0.625));

    // SetColor changes the square's hue, saturation and value, but here it moves neither the
    // slider nor the ring.
    dialog.SetColor(QColor(0, 0, 255));
    QCOMPARE(dialog.hueSlider->value(), 100);
    QCOMPARE(dialog.colorSquare->markerPos, ring);
    QCOMPARE(float(dialog.colorSquare->hue), float(240 / 360.0));
    QCOMPARE(dialog.colorSquare->saturation, 1.0);
    QCOMPARE(dialog.colorSquare->value, 1.0);
}

void TestColorPicker::updateLeavesSignalsOn()
{
    XColorDialog dialog;
    QSignalSpy changed(&dialog, SIGNAL(colorChanged(QColor)));
    dialog.SetColor(QColor(200, 100, 50));
    // SetColor emits colorChanged exactly once, carrying the square's colour.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), dialog.colorSquare->color());
    QVERIFY(!dialog.signalsBlocked());
    // Every child widget is checked, so no signal block is left over after the update.
    for (QWidget *w : dialog.findChildren<QWidget *>())
        QVERIFY(!w->signalsBlocked());
    // The slider still drives the square after an update.
    dialog.hueSlider->setValue(60);
    // Slider value 60 gives 60 / 360 = 1/6, which shows the slider still drives the square.
    QCOMPARE(float(dialog.colorSquare->hue), float(1 / 6.0));
}

void TestColorPicker::squareImage()
{
    XColorSquare square;
    square.setColor(QColor::fromHsv(200, 255, 255));
    square.RenderRectangle();
    const QImage &image = square.image;
    // Each pixel maps column x to saturation x/248 and row y to value y/248. So the whole top row
    // is black, since its value is 0.
    QCOMPARE(image.size(), QSize(248, 248));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    const float h = float(square.hue);
    QCOMPARE(image.pixel(0, 0), QColor(Qt::black).rgb());
    QCOMPARE(image.pixel(247, 0), QColor(Qt::black).rgb());
    QCOMPARE(image.pixel(0, 200), QColor::fromHsvF(h, 0, 200 / 248.0f, 1.0f).rgb());
    // Column 124 gives 124/248 = 0.5 saturation, and row 62 gives 62/248 = 0.25 value.
    QCOMPARE(image.pixel(124, 62), QColor::fromHsvF(h, 0.5f, 0.25f, 1.0f).rgb());
    QCOMPARE(image.pixel(247, 247), QColor::fromHsvF(h, 247 / 248.0f, 247 / 248.0f, 1.0f).rgb());

    // A new hue renders anew.
    square.setColor(QColor(255, 0, 0));
    // The image is only rebuilt by RenderRectangle, so it is called again after the hue changes.
    square.RenderRectangle();
    QCOMPARE(square.image.pixel(247, 247), QColor::fromHsvF(0, 247 / 248.0f, 247 / 248.0f, 1.0f).rgb());
}

void TestColorPicker::paintedPreview()
{
    XColorPreview preview;
    preview.resize(70, 70);
    QSignalSpy changed(&preview, SIGNAL(colorChanged(QColor)));
    preview.setColor(QColor(10, 200, 30));
    preview.setPreviousColor(QColor(240, 20, 110));
    // Only setColor emits colorChanged; setting the previous colour adds no signal.
    QCOMPARE(changed.count(), 1);
    const QImage image = preview.grab().toImage();
    // The upper half shows the current colour and the lower half the previous one. Rows 16 and 48
    // of 70 fall inside each half.
    QCOMPARE(image.pixel(30, 16), QColor(10, 200, 30).rgb());
    QCOMPARE(image.pixel(30, 48), QColor(240, 20, 110).rgb());
}

void TestColorPicker::paintedHueSlider()
{
    XGradientSlider slider;
    slider.setOrientation(Qt::Vertical);
    slider.setMaximum(360);
    slider.setColors(hueColours());
    slider.setValue(90);
    slider.resize(40, 250);
    slider.grab(); // the first paint fixes the width
    // Although resized to 40 wide, the slider is 25 wide after its first paint, with both limits
    // set to 25.
    QCOMPARE(slider.width(), 25);
    QCOMPARE(slider.minimumWidth(), 25);
    QCOMPARE(slider.maximumWidth(), 25);
    const QImage image = slider.grab().toImage();
    QCOMPARE(image.size(), QSize(25, 250));

    // The gradient spans the widget: blue two sixths down, cyan at the middle,
    // green four sixths down.
    const auto near = [](QRgb got, QColor want) {
        return qAbs(qRed(got) - want.red()) <= 12 && qAbs(qGreen(got) - want.green()) <= 12
            && qAbs(qBlue(got) - want.blue()) <= 12;
    };
    QVERIFY(near(image.pixel(12, 250 * 2 / 6), QColor(0, 0, 255)));
    QVERIFY(near(image.pixel(12, 250 / 2), QColor(0, 255, 255)));
    QVERIFY(near(image.pixel(12, 250 * 4 / 6), QColor(0, 255, 0)));

    // The filled right marker stands a quarter of the way up (90 of 360).
    const int y = int((1 - 0.25) * (250 - 10));
    QCOMPARE(image.pixel(23, y + 5), QColor(Qt::white).rgb());
    QVERIFY(image.pixel(23, y - 20) != QColor(Qt::white).rgb());
}

void TestColorPicker::paintedSwatch()
{
    QWidget owner;
    auto *swatch = new XColorMaster(&owner);
    swatch->resize(30, 30);
    swatch->ChangeColor(QColor(255, 174, 201));
    const QImage image = swatch->grab().toImage();
    // ChangeColor fills the inside of the swatch, while column 0 stays part of a white border.
    QCOMPARE(image.pixel(12, 12), QColor(255, 174, 201).rgb());
    QCOMPARE(image.pixel(0, 12), QColor(Qt::white).rgb());
}

QTEST_MAIN(TestColorPicker)
#include "tst_color_picker.moc"
