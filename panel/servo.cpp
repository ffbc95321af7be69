#include "servo.h"
#include "ui_Servo.h"
#include "ui_servoconfig.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIntValidator>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>

#include "appsettings.h"
#include "panel_logic.h"

bool Servo::dragPressed = false;
QPoint Servo::dragPressPos;

namespace {

const char kFrameTemplate[] =
    "*{background-color:qlineargradient(spread:pad,                        "
    "x1:0.5,y1:0,x2:0.5,y2:1,stop:0                        "
    "rgba(%1,%2,%3,255) );                        border-radius:15px;}";

QString stopButtonStyle(int r, int g, int b)
{
    return QStringLiteral("QPushButton{background-color:rgba(%1,%2,%3,255);color:black;border:none;"
                          "border-radius:10px;font-size:15px;font-weight:bold;"
                          "min-width:20px;max-width:20px;min-height:20px;max-height:20px;}"
                          "QPushButton:hover{background-color:darkred;}"
                          "QPushButton:pressed{background-color:#900;}")
        .arg(r)
        .arg(g)
        .arg(b);
}

// The colour of a channel's group of eight; false outside 1 to 32.
bool groupColour(int channel, int *r, int *g, int *b)
{
    static const int colours[4][3] = {
        {200, 200, 100},
        {200, 100, 200},
        {255, 160, 160},
        {100, 200, 200},
    };
    if (channel < 1 || channel > 32)
        return false;
    const int *c = colours[(channel - 1) / 8];
    *r = c[0];
    *g = c[1];
    *b = c[2];
    return true;
}

} // namespace

Servo::Servo(QWidget *parent, int indexArg, int modeArg) : QWidget(parent)
{
    ui = new Ui_Servo;
    index = indexArg;
    mode = modeArg;
    spinChanged = false;
    ui->setupUi(this);

    frame = findChild<QFrame *>(QStringLiteral("frame"));
    label = findChild<QLabel *>(QStringLiteral("label"));
    speed_label = findChild<QLabel *>(QStringLiteral("speed_label"));
    lineEdit = findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    pushButton_stop = findChild<QPushButton *>(QStringLiteral("pushButton_stop"));
    dgdd = findChild<QSpinBox *>(QStringLiteral("dgdd"));
    horizontalSlider = findChild<QSlider *>(QStringLiteral("horizontalSlider"));

    // The group colour goes on before the children get sheets of their own:
    // a sheet set on the frame afterwards would style each of them again.
    int r = 0, g = 0, b = 0;
    if (groupColour(index, &r, &g, &b))
        Set_Style(r, g, b);

    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    // The name is the user's alias from the settings file, shown as written:
    // never read as markup that could load pictures or links.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:#000000;"));
    speed_label->setAlignment(Qt::AlignCenter);
    speed_label->setFont(font);
    speed_label->setStyleSheet(QStringLiteral("color:#000000;"));
    speed_label->setContentsMargins(0, 0, 0, 0);

    lineEdit->setStyleSheet(QStringLiteral(
        "QLineEdit {    background-color: white;    border: 1px solid black;    color: black;}"));
    lineEdit->setText(QStringLiteral("500"));
    lineEdit->setValidator(new QIntValidator(1, 9999, lineEdit));

    if (mode == 0) {
        speed_label->hide();
        lineEdit->hide();
        pushButton_stop->hide();
    }

    ui->pushButton->setMaximumSize(20, 20);
    ui->pushButton->setText(QStringLiteral(":"));
    ui->pushButton->setStyleSheet(QStringLiteral(
        "*{background: transparent; font:15pt;font-weight: bold;border-width: 0px;color: #000000;}"));

    const QSettings file(kalovan::settingsFilePath(), QSettings::IniFormat);
    const kalovan::TileSettings keys = kalovan::readTileSettings(file, index);

    lockMove = keys.lockMove;
    label->setText(keys.name);
    label->setContentsMargins(0, 0, 0, 0);

    horizontalSlider->setRange(keys.minimum, keys.maximum);
    horizontalSlider->setValue(1500);
    horizontalSlider->setSingleStep(10);
    horizontalSlider->setPageStep(10);
    horizontalSlider->setTickInterval(10);
    horizontalSlider->setTickPosition(QSlider::TicksAbove);
    dgdd->setRange(keys.minimum, keys.maximum);
    dgdd->setSingleStep(1);
    dgdd->setValue(1500);
    dgdd->setStyleSheet(QStringLiteral(
        "*{background-color:qlineargradient(spread:pad,rgba(255,255,255,255) );color:#000000}"));

    frame->installEventFilter(this);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setMaximumSize(static_cast<int>(area.width() * 0.75 / 9.5),
                       static_cast<int>(area.height() * 0.55 / 7.0));
    }

    connect(dgdd, SIGNAL(valueChanged(int)), this, SLOT(slotServospboxValueChanged(int)));
    connect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotServoSliderChanged(int)));
    if (mode != 0)
        connect(pushButton_stop, SIGNAL(pressed()), this, SLOT(stopRun()));
    // The async board's tiles announce nothing from the slider until the
    // main window switches them to send on release.
    if (mode == 0)
        linkSendMode(keys.slideFollow);
    else
        slideFollow = false;

    connect(ui->pushButton, SIGNAL(pressed()), this, SLOT(config_show()));
    configPopupOpen = false;

    currentValue = dgdd->value();
    previousValue = dgdd->value();
}

Servo::~Servo()
{
    // A pop-up still open goes after the tile (see config_show) and its
    // closing no longer reaches the tile: the form it leaves is freed here.
    delete configPopupUi;
    delete ui;
}

void Servo::setValue(int value)
{
    // The slider and number-box reactions are switched off while both
    // widgets follow the new value; the announce link stays on, so a moved
    // slider in slide-follow mode still announces once.
    // A receiver of the announce may set the value again: the outer call
    // switches the reactions back on, not the inner one.
    const bool wasOff = reactionsOff;
    reactionsOff = true;
    if (mode == 0)
        previousValue = currentValue;
    currentValue = value;
    horizontalSlider->setValue(value);
    dgdd->setValue(value);
    reactionsOff = wasOff;
}

int Servo::getValue() const
{
    return currentValue;
}

void Servo::changeValue()
{
    emit sigValueChanged(index);
}

void Servo::disable_slider_follow()
{
    disconnect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChange(int)));
    linkSendMode(false);
}

void Servo::linkSendMode(bool follow)
{
    if (follow)
        connect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChange(int)));
    else
        connect(horizontalSlider, SIGNAL(sliderReleased()), this, SLOT(slotServoSliderReleased()));
    slideFollow = follow;
}

void Servo::unlinkSendMode()
{
    if (slideFollow)
        disconnect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChange(int)));
    else
        disconnect(horizontalSlider, SIGNAL(sliderReleased()), this, SLOT(slotServoSliderReleased()));
}

int Servo::slider_maximum()
{
    return horizontalSlider->maximum();
}

int Servo::slider_minimum()
{
    return horizontalSlider->minimum();
}

void Servo::Set_Style(int r, int g, int b)
{
    frame->setStyleSheet(QString::fromLatin1(kFrameTemplate).arg(r).arg(g).arg(b));
    if (mode == 1)
        pushButton_stop->setStyleSheet(stopButtonStyle(r, g, b));
}

void Servo::slotValueChange(int)
{
    emit sigValueChanged(index);
}

void Servo::slotServoSliderReleased()
{
    emit sigValueChanged(index);
    if (mode == 1)
        previousValue = currentValue;
}

void Servo::stopRun()
{
    emit sigStopRun(index);
}

void Servo::slotServoSliderChanged(int value)
{
    if (reactionsOff)
        return;
    if (spinChanged) {
        previousValue = currentValue;
        spinChanged = false;
    }
    setValue(value);
}

void Servo::slotServospboxValueChanged(int value)
{
    if (reactionsOff)
        return;
    previousValue = currentValue;
    spinChanged = true;
    setValue(value);
    if (mode == 1)
        emit sigValueChanged(index);
}

bool Servo::eventFilter(QObject *obj, QEvent *evt)
{
    // Points are in frame coordinates, rounded to whole pixels by toPoint().
    if (lockMove)
        return false;
    switch (evt->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(evt);
        const QPoint p = me->position().toPoint();
        if (frame->rect().contains(p) && me->button() == Qt::LeftButton) {
            dragPressed = true;
            dragPressPos = p;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (dragPressed) {
            auto *me = static_cast<QMouseEvent *>(evt);
            const QPoint p = me->position().toPoint();
            emit mouse_motion(index, p.x() - dragPressPos.x(), p.y() - dragPressPos.y());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragPressed = false;
        break;
    case QEvent::Enter:
        raise();
        break;
    default:
        break;
    }
    Q_UNUSED(obj);
    return false;
}
