/*
 * Builds a small colour picker from four widgets. XColorMaster paints a swatch and, on a left
 * press, shows its own top-level XColorDialog seeded with the swatch colour. In the dialog, a
 * vertical XGradientSlider and an XColorSquare fix hue, saturation and value, and XColorPreview
 * shows the colour being chosen above the one the dialog opened with. Only OK hands a colour back:
 * the dialog's colorSelected reaches XColorMaster::ChangeColor, while Cancel closes with the
 * swatch untouched. The dialog's working colour lives in the square, and UpdateWidgets copies it
 * out with signals blocked.
 */
#include "xcolorpicker.h"
#include "ui_XColorDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// The checker backdrop of the swatch and the preview. The image is not among
// the resources, so the texture stays empty and the brush paints nothing;
// every colour the picker produces is opaque anyway.
QBrush backdropBrush()
{
    QBrush brush(Qt::darkGray, Qt::DiagCrossPattern);
    // A texture brush draws its pixmap in place of the hatch pattern given above.
    brush.setTexture(QPixmap(QStringLiteral(":/images/alphaback.png")));
    return brush;
}

double clampUnit(double v)
{
    // Hue, saturation and value are kept as fractions, so every setter bounds its input to 0..1.
    return qBound(0.0, v, 1.0);
}

} // namespace

// ---------------------------------------------------------------------------
// XColorMaster

XColorMaster::XColorMaster(QWidget *parent)
    : QWidget(parent), color(0, 255, 0), dialog(new XColorDialog(nullptr)), background(backdropBrush())
{
    // The dialog is created without a parent, so it is a top-level window; the destructor deletes
    // it.
    dialog->hide();
    // Only colorSelected, sent by OK, changes the swatch; the dialog's colorChanged while picking
    // is not connected here.
    connect(dialog, SIGNAL(colorSelected(QColor)), this, SLOT(ChangeColor(QColor)));
    // The swatch filters its own events, so a press is handled here before the widget's mouse
    // handlers see it.
    installEventFilter(this);
}

XColorMaster::~XColorMaster()
{
    delete dialog;
}

void XColorMaster::ChangeColor(QColor c)
{
    color = c;
    update();
}

bool XColorMaster::eventFilter(QObject *obj, QEvent *evt)
{
    if (evt->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(evt)->button() == Qt::LeftButton) {
            // The dialog is seeded on every press, so its preview's lower half always shows the
            // swatch colour at the time of opening.
            dialog->SetColor(color);
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        }
        // Presses of any button are consumed, not only the left one; other events go on to the
        // base filter.
        return true;
    }
    return QWidget::eventFilter(obj, evt);
}

void XColorMaster::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    const QRect square(0, 0, squareWidth, squareWidth);
    painter.setBrush(background);
    // The backdrop is painted first and the colour over the same square, with a 2-pixel white
    // outline.
    painter.drawRect(square);
    painter.setBrush(color);
    painter.drawRect(square);
}

// ---------------------------------------------------------------------------
// XColorSquare

XColorSquare::XColorSquare(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::CrossCursor);
}

XColorSquare::~XColorSquare() = default;

QColor XColorSquare::color() const
{
    // Alpha is always 1, so every colour read from the square is opaque.
    return QColor::fromHsvF(float(hue), float(saturation), float(value), 1.0f);
}

void XColorSquare::setColor(QColor c)
{
    // An achromatic colour reports hue -1: show it on the red square.
    const double h = c.hueF();
    // Only the hue is guarded; saturation and value are taken unclamped.
    hue = h > 0 ? h : 0.0;
    saturation = c.saturationF();
    value = c.valueF();
    update();
    // Unlike the hue, saturation and value setters, this one also emits colorChanged.
    emit colorChanged(c);
}

void XColorSquare::setHue(qreal h)
{
    hue = clampUnit(h);
    update();
}

void XColorSquare::setSaturation(qreal s)
{
    saturation = clampUnit(s);
    update();
}

void XColorSquare::setValue(qreal v)
{
    value = clampUnit(v);
    update();
}

void XColorSquare::RenderRectangle()
{
    // The image depends only on the hue, so it is reused until the hue changes; renderedHue starts
    // at -1, so the first paint always renders.
    if (!image.isNull() && renderedHue == hue)
        return;
    image = QImage(squareWidth, squareWidth, QImage::Format_RGB32);
    const float h = float(hue);
    for (int y = 0; y < squareWidth; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Value grows with y, so the top row is black and the bottom row is near full brightness;
        // saturation grows with x the same way.
        const float v = float(double(y) / squareWidth);
        for (int x = 0; x < squareWidth; ++x)
            line[x] = QColor::fromHsvF(h, float(double(x) / squareWidth), v, 1.0f).rgb();
    }
    renderedHue = hue;
}

void XColorSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RenderRectangle();
    painter.drawImage(QRectF(1, 1, squareWidth, squareWidth + 3.5), image);
    // The marker ring is black on bright colours and white on dark ones, so it stays visible.
    painter.setPen(QPen(value > 0.5 ? Qt::black : Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(squareWidth * markerPos.x() - 6, squareWidth * markerPos.y() - 6, 12, 12));
    painter.end();

    // Setting a style sheet repolishes the widget; only do it once.
    const QString border = QStringLiteral("border:1px; border-style:solid;border-color:black;");
    if (styleSheet() != border)
        setStyleSheet(border);
}

void XColorSquare::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms picking; moves and the release are ignored unless dragging is 1.
    if (event->button() == Qt::LeftButton)
        dragging = 1;
}

void XColorSquare::mouseMoveEvent(QMouseEvent *event)
{
    pick(event->position());
}

void XColorSquare::mouseReleaseEvent(QMouseEvent *event)
{
    // The release picks once more before disarming, so the marker ends where the button was let
    // go.
    pick(event->position());
    dragging = 0;
}

void XColorSquare::pick(const QPointF &position)
{
    if (dragging != 1)
        return;
    const QPoint p = position.toPoint();
    const int halfW = width() / 2;
    const int halfH = height() / 2;
    // The point is measured from the widget's centre in units of squareWidth. With a widget 250
    // wide, halfW is 125, so x 125 gives 0.5, and x 1 gives (1 - 125) / 248 + 0.5 = 0.0.
    markerPos = QPointF(clampUnit(double(p.x() - halfW) / squareWidth + 0.5),
                        clampUnit(double(p.y() - halfH) / squareWidth + 0.5));
    saturation = markerPos.x();
    value = markerPos.y();
    const QColor picked = color();
    // colorSelected is what the dialog listens to; it calls UpdateWidgets, which refreshes the
    // preview.
    emit colorSelected(picked);
    emit colorChanged(picked);
    update();
}

// ---------------------------------------------------------------------------
// XGradientSlider

XGradientSlider::XGradientSlider(QWidget *parent)
    : QSlider(parent), colors{Qt::black, Qt::white}, background(Qt::darkGray, Qt::DiagCrossPattern)
{
    // The dialog turns its hue slider vertical; a horizontal slider falls back to the stock
    // QSlider painting.
    setOrientation(Qt::Horizontal);
}

XGradientSlider::~XGradientSlider() = default;

void XGradientSlider::setColors(const QList<QColor> &list)
{
    colors = list;
    update();
}

QLinearGradient XGradientSlider::gradient() const
{
    // In StretchToDeviceMode the 0..1 coordinates span the painted device, so a vertical gradient
    // runs from the first colour at the top to the last at the bottom.
    QLinearGradient g(0, 0, orientation() == Qt::Vertical ? 0 : 1, orientation() == Qt::Vertical ? 1 : 0);
    g.setCoordinateMode(QGradient::StretchToDeviceMode);
    const int n = colors.size();
    // A single colour gets two equal stops to fill the whole track; an empty list adds no stops at
    // all.
    if (n == 1) {
        g.setColorAt(0, colors.first());
        g.setColorAt(1, colors.first());
    }
    for (int i = 0; n > 1 && i < n; ++i)
        g.setColorAt(double(i) / (n - 1), colors.at(i));
    return g;
}

void XGradientSlider::paintEvent(QPaintEvent *event)
{
    if (orientation() != Qt::Vertical) {
        QSlider::paintEvent(event);
        return;
    }
    // The width is forced to 25 pixels on the first vertical paint; the check avoids resetting it
    // on every paint.
    if (minimumWidth() != 25 || maximumWidth() != 25)
        setFixedWidth(25);

    const int w = width();
    const int h = height();
    const int span = maximum() - minimum();
    const double r = span != 0 ? double(value() - minimum()) / span : 0.0;
    // The marker moves up as the value grows, using the height minus the 10-pixel triangle. With
    // height 200, range 0..360 and value 90, r is 0.25 and y is int(0.75 × 190) = 142. An empty
    // range keeps r at 0, the bottom.
    const int y = int((1 - r) * (h - 10));

    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0.5));

    painter.setBrush(Qt::NoBrush);
    // The left triangle is outlined only; the right one, drawn after the track, is filled white.
    painter.drawPolygon(QPolygon({QPoint(5, y + 5), QPoint(0, y), QPoint(0, y + 10)}));

    const QRect track(QPoint(5, 5), QPoint(w - 7, h - 7));
    painter.setBrush(background);
    painter.drawRect(track);
    painter.setBrush(QBrush(gradient()));
    painter.drawRect(track);

    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(w - 6, y + 5), QPoint(w - 1, y), QPoint(w - 1, y + 10)}));
}

// ---------------------------------------------------------------------------
// XColorPreview

XColorPreview::XColorPreview(QWidget *parent)
    : QWidget(parent), color(Qt::red), background(backdropBrush()), previousColor(Qt::blue)
{
}

XColorPreview::~XColorPreview() = default;

QSize XColorPreview::sizeHint() const
{
    return QSize(24, 24);
}

void XColorPreview::setColor(QColor c)
{
    color = c;
    update();
    emit colorChanged(c);
}

void XColorPreview::setPreviousColor(QColor c)
{
    previousColor = c;
    update();
}

void XColorPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(background);
    // The outline covers both halves: the new colour is on top (y 1..32) and the previous one
    // below (y 33..64).
    painter.drawRect(QRect(1, 1, 62, 64));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(QRect(1, 1, 62, 32));
    painter.setBrush(previousColor);
    painter.drawRect(QRect(1, 33, 62, 32));
}

// ---------------------------------------------------------------------------
// XColorDialog

XColorDialog::XColorDialog(QWidget *parent) : QDialog(parent)
{
    ui = new Ui_XColorDialog;
    // setupUi must come first, because SetupUI adds its widgets to layouts that the form creates.
    ui->setupUi(this);
    SetupUI();
    setFixedSize(435, 276);
    setWindowTitle(QStringLiteral("Color Plane"));
}

XColorDialog::~XColorDialog()
{
    delete ui;
}

void XColorDialog::SetupUI()
{
    colorSquare = new XColorSquare(this);
    hueSlider = new XGradientSlider(this);
    colorPreview = new XColorPreview(this);
    hueSlider->setOrientation(Qt::Vertical);
    ui->LeftLayout->addWidget(colorSquare);
    ui->LeftLayout->addWidget(hueSlider);
    ui->TopLayout->addWidget(colorPreview);
    // The connections are made before SetVerticalSlider, so its setMaximum may already reach
    // SetHSV through valueChanged.
    SetConnect();
    SetVerticalSlider();
}

void XColorDialog::SetConnect()
{
    connect(hueSlider, SIGNAL(valueChanged(int)), this, SLOT(SetHSV()));
    connect(colorSquare, SIGNAL(colorSelected(QColor)), this, SLOT(UpdateWidgets()));
    // Cancel only closes, so no colorSelected is emitted and the swatch keeps its colour.
    connect(ui->Cancel, SIGNAL(clicked()), this, SLOT(close()));
    connect(ui->OK, SIGNAL(clicked()), this, SLOT(ClickedOkButton()));
}

void XColorDialog::SetVerticalSlider()
{
    // Built front to back, so the list reads red, magenta, blue, cyan, green,
    // yellow, red: the top of the slider is the end of the hue circle.
    QList<QColor> list;
    for (int h = 0; h < 360; h += 60)
        list.prepend(QColor::fromHsv(h, 255, 255, 255));
    list.prepend(QColor(Qt::red));
    // The range runs to 360, not 359, so the top of the slider can reach the red that closes the
    // gradient.
    hueSlider->setMaximum(360);
    hueSlider->setColors(list);
}

void XColorDialog::SetHSV()
{
    // Returns at once while UpdateWidgets holds the dialog's signals blocked, so refreshing the
    // widgets cannot set the colour again.
    if (signalsBlocked())
        return;
    // The top of the slider (360) is the same red as its bottom (0).
    const int degrees = hueSlider->value() % 360;
    colorSquare->setColor(QColor::fromHsv(degrees, 0, 0, 255));
    UpdateWidgets();
}

void XColorDialog::UpdateWidgets()
{
    // Every widget below the dialog, at any depth.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    // Blocking the dialog and all its child widgets keeps the preview's colorChanged and the
    // slider's setMaximum from firing slots while the widgets are refreshed.
    blockSignals(true);
    for (QWidget *w : widgets)
        w->blockSignals(true);

    colorPreview->setColor(colorSquare->color());
    SetVerticalSlider();

    blockSignals(false);
    for (QWidget *w : widgets)
        w->blockSignals(false);
    // Sent only after unblocking, so listeners get exactly one colorChanged per refresh.
    emit colorChanged(colorSquare->color());
}

void XColorDialog::SetColor(QColor c)
{
    // The previous colour is set first, so the lower half of the preview keeps the colour the
    // dialog opened with while the square changes.
    colorPreview->setPreviousColor(c);
    colorSquare->setColor(c);
    UpdateWidgets();
}

void XColorDialog::ClickedOkButton()
{
    // The colour is read from the square, the dialog's only store of the working colour.
    emit colorSelected(colorSquare->color());
    close();
}
