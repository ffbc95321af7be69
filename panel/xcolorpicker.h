#ifndef XCOLORPICKER_H
#define XCOLORPICKER_H

// The colour picker of a servo tile's settings pop-up: a swatch that opens a
// dialog in which a vertical hue slider and a saturation/value square choose
// a colour, with a preview of the new colour over the one it was opened with.

#include <QBrush>
#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPointF>
#include <QSlider>
#include <QWidget>

class Ui_XColorDialog;
class XColorDialog;

// The small square in the pop-up that shows a colour; a left press opens the
// colour dialog on it.
class XColorMaster : public QWidget
{
    Q_OBJECT

public:
    explicit XColorMaster(QWidget *parent = nullptr);
    ~XColorMaster() override;

    // Written by the owner before the swatch is shown (no repaint) and read
    // back when the owner's pop-up closes.
    QColor color;
    // Top level and hidden until the first left press; deleted with the swatch
    // so that an open dialog goes with its pop-up.
    XColorDialog *dialog = nullptr;
    int squareWidth = 25;
    QBrush background;

public slots:
    void ChangeColor(QColor color);

protected:
    bool eventFilter(QObject *obj, QEvent *evt) override;
    void paintEvent(QPaintEvent *event) override;
};

// Saturation grows to the right and value downwards; the hue is set from
// outside. Picking measures from the widget's centre.
class XColorSquare : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal hue MEMBER hue WRITE setHue)
    Q_PROPERTY(qreal saturation MEMBER saturation WRITE setSaturation)
    Q_PROPERTY(qreal value MEMBER value WRITE setValue)

public:
    explicit XColorSquare(QWidget *parent = nullptr);
    ~XColorSquare() override;

    QColor color() const;
    void RenderRectangle();

    double hue = 0;
    double saturation = 0;
    double value = 0;
    QPointF markerPos; // fractions of squareWidth
    int squareWidth = 248;
    QImage image;
    int dragging = 0;

public slots:
    void setColor(QColor c);
    void setHue(qreal h);
    void setSaturation(qreal s);
    void setValue(qreal v);

signals:
    void colorChanged(QColor);
    void colorSelected(QColor);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pick(const QPointF &position);

    // The image depends on the hue only; it is rendered again when that changes.
    double renderedHue = -1;
};

// A slider painted as a colour gradient with two triangle markers.
class XGradientSlider : public QSlider
{
    Q_OBJECT

public:
    explicit XGradientSlider(QWidget *parent = nullptr);
    ~XGradientSlider() override;

    void setColors(const QList<QColor> &colors);
    QLinearGradient gradient() const;

    QList<QColor> colors;
    QBrush background;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The colour under selection over the colour the dialog was opened with.
class XColorPreview : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color MEMBER color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QBrush background MEMBER background)

public:
    explicit XColorPreview(QWidget *parent = nullptr);
    ~XColorPreview() override;

    QSize sizeHint() const override;
    void setPreviousColor(QColor c);

    QColor color;
    QBrush background;
    QColor previousColor;

public slots:
    void setColor(QColor c);

signals:
    void colorChanged(QColor);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class XColorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit XColorDialog(QWidget *parent = nullptr);
    ~XColorDialog() override;

    Ui_XColorDialog *ui = nullptr;
    XColorSquare *colorSquare = nullptr;
    XGradientSlider *hueSlider = nullptr;
    XColorPreview *colorPreview = nullptr;

signals:
    void colorChanged(QColor);
    void colorSelected(QColor);

public slots:
    void UpdateWidgets();
    void SetHSV();
    void SetColor(QColor color);
    void SetVerticalSlider();
    void ClickedOkButton();

private:
    void SetupUI();
    void SetConnect();
};

#endif // XCOLORPICKER_H
