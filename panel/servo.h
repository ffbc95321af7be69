#ifndef SERVO_H
#define SERVO_H

// One servo channel tile: name, number box, slider over the channel's limits,
// a ":" button for the settings pop-up and, on the async board, a move-time
// box and a stop button. The tile never talks to the board: it announces a
// value to send with sigValueChanged(channel).

#include <QPoint>
#include <QWidget>

class QDialog;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class Ui_Servo;
class Ui_servoconfig;
class XColorMaster;

class Servo : public QWidget
{
    Q_OBJECT

public:
    explicit Servo(QWidget *parent = nullptr, int index = 0, int mode = 0);
    ~Servo() override;

    void changeValue();
    void disable_slider_follow();
    int slider_maximum();
    int slider_minimum();
    void Set_Style(int r, int g, int b);

    Ui_servoconfig *configPopupUi = nullptr;
    QFrame *frame = nullptr;
    QLabel *label = nullptr;
    QLabel *speed_label = nullptr;
    QLineEdit *lineEdit = nullptr;
    QDialog *configPopup = nullptr;
    QPushButton *pushButton_stop = nullptr;
    bool configPopupOpen = false;
    bool slideFollow = false;
    int colorR = 0;
    int colorG = 0;
    int colorB = 0;
    int previousValue = 0;
    XColorMaster *colorMaster = nullptr;
    Ui_Servo *ui = nullptr;
    int index = 0;
    int mode = 0;
    QSpinBox *dgdd = nullptr;
    QSlider *horizontalSlider = nullptr;
    bool lockMove = false;
    int currentValue = 0;
    bool spinChanged = false;

    // One drag at a time across all tiles.
    static bool dragPressed;
    static QPoint dragPressPos;

signals:
    void sigStopRun(int);
    void sigValueChanged(int);
    void mouse_motion(int, int, int);
    void config_dialog_open();
    void config_dialog_close();

public slots:
    void setValue(int);
    int getValue() const;

private slots:
    void slotValueChange(int);
    void slotServoSliderReleased();
    void config_show();
    void slotconfig_close();
    void stopRun();
    void slotServoSliderChanged(int value);
    void slotServospboxValueChanged(int value);

protected slots:
    bool eventFilter(QObject *obj, QEvent *evt) override;

private:
    // The slider's link of one send mode: value changes to the announce slot
    // (slide follow) or its release to the release reaction. linkSendMode
    // makes the link and sets slideFollow; unlinkSendMode cuts the link of
    // the current mode.
    void linkSendMode(bool follow);
    void unlinkSendMode();

    bool reactionsOff = false; // setValue is moving the slider and number box
};

#endif // SERVO_H
