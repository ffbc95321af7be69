// The settings pop-up of a servo tile: alias, limits, lock, send mode and
// colour of one channel. Nothing applies while it is open; when it goes, the
// tile takes the values and stores all but the colour.
#include "servo.h"
#include "ui_servoconfig.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include <utility>

#include "appsettings.h"
#include "tile_colour.h"
#include "xcolorpicker.h"

namespace {

int limitOrDefault(const QString &text, int fallback)
{
    return text.isEmpty() ? fallback : kalovan::settingsInt(text);
}

bool isComponent(int c)
{
    return c >= 0 && c <= 255;
}

} // namespace

void Servo::config_show()
{
    // The tile keeps one pop-up and its closing reads that pop-up's widgets,
    // so a second press brings the open one forward instead of making another.
    // A pop-up that is already closing (hidden, its deletion pending) is left
    // to finish.
    if (configPopupOpen) {
        if (configPopup && configPopup->isVisible()) {
            configPopup->setWindowState(configPopup->windowState() & ~Qt::WindowMinimized);
            configPopup->raise();
            configPopup->activateWindow();
        }
        return;
    }

    emit config_dialog_open();
    configPopupOpen = true;

    configPopup = new QDialog(nullptr);
    configPopupUi = new Ui_servoconfig;
    configPopupUi->setupUi(configPopup);
    configPopup->setAttribute(Qt::WA_DeleteOnClose);
    connect(configPopup, SIGNAL(destroyed()), this, SLOT(slotconfig_close()));
    // The pop-up has no parent; it must not outlive its tile.
    connect(this, &QObject::destroyed, configPopup, &QObject::deleteLater);

    colorMaster = new XColorMaster(this);
    const kalovan::RgbTriple colour = kalovan::lastRgbaColour(frame->styleSheet());
    colorR = colour.r;
    colorG = colour.g;
    colorB = colour.b;
    if (isComponent(colorR) && isComponent(colorG) && isComponent(colorB))
        colorMaster->color = QColor(colorR, colorG, colorB, 255);
    else
        colorMaster->color = QColor();
    configPopupUi->horizontalLayout_2->addWidget(colorMaster);

    configPopup->show();

    const QString name = QStringLiteral("S") + QString::number(index);
    const QSettings keys(kalovan::settingsFilePath(), QSettings::IniFormat);
    const QString alias = keys.value(name + QStringLiteral("Alias")).toString();
    const QString maxText = keys.value(name + QStringLiteral("MaxValue")).toString();
    const QString minText = keys.value(name + QStringLiteral("MinValue")).toString();
    const QString lock = keys.value(name + QStringLiteral("LockMove")).toString();
    const QString follow = keys.value(name + QStringLiteral("SlideFollow")).toString();

    configPopupUi->lineEdit_SN->setText(alias.isEmpty() ? name : alias);
    configPopupUi->MaxspinBox->setValue(limitOrDefault(maxText, 2500));
    configPopupUi->MinspinBox->setValue(limitOrDefault(minText, 500));
    lockMove = !lock.isEmpty() && lock != QLatin1String("No");
    configPopupUi->checkBox->setChecked(lockMove);

    configPopupUi->horizontalLayout->setAlignment(configPopupUi->color_label, Qt::AlignLeft | Qt::AlignVCenter);

    if (mode != 0) {
        configPopupUi->label_slide->hide();
        configPopupUi->slidefollow->hide();
    } else {
        configPopupUi->slidefollow->setChecked(follow.isEmpty() || follow == QLatin1String("Yes"));
    }

    colorMaster->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colorMaster->setMinimumSize(30, 30);
    configPopupUi->horizontalLayout_2->setAlignment(colorMaster, Qt::AlignLeft | Qt::AlignVCenter);
}

void Servo::slotconfig_close()
{
    // Runs while the pop-up is being destroyed: its widgets still exist here
    // and go right after.
    Ui_servoconfig *form = configPopupUi;
    if (!form)
        return;

    const QString name = QStringLiteral("S") + QString::number(index);
    QSettings keys(kalovan::settingsFilePath(), QSettings::IniFormat);

    // A minimum above the maximum would pin the tile to one value; the two
    // limits are kept, in order.
    int minimum = form->MinspinBox->value();
    int maximum = form->MaxspinBox->value();
    if (minimum > maximum)
        std::swap(minimum, maximum);
    keys.setValue(name + QStringLiteral("MinValue"), minimum);
    keys.setValue(name + QStringLiteral("MaxValue"), maximum);

    const QColor colour = colorMaster ? colorMaster->color : QColor();
    colorR = colour.isValid() ? colour.red() : 0;
    colorG = colour.isValid() ? colour.green() : 0;
    colorB = colour.isValid() ? colour.blue() : 0;
    Set_Style(colorR, colorG, colorB);

    // A range that leaves out the tile's value moves the slider; the tile
    // takes the clamped value through its slider reaction and, when it
    // follows its slider, announces it.
    horizontalSlider->setRange(minimum, maximum);
    dgdd->setRange(minimum, maximum);

    const QString alias = form->lineEdit_SN->text();
    keys.setValue(name + QStringLiteral("Alias"), alias.isEmpty() ? name : alias);
    label->setText(alias.isEmpty() ? name : alias);

    lockMove = form->checkBox->isChecked();
    keys.setValue(name + QStringLiteral("LockMove"), lockMove ? QStringLiteral("Yes") : QStringLiteral("No"));

    if (mode == 0) {
        const bool follow = form->slidefollow->isChecked();
        keys.setValue(name + QStringLiteral("SlideFollow"), follow ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (slideFollow)
            disconnect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChange(int)));
        else
            disconnect(horizontalSlider, SIGNAL(sliderReleased()), this, SLOT(slotServoSliderReleased()));
        if (follow)
            connect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChange(int)));
        else
            connect(horizontalSlider, SIGNAL(sliderReleased()), this, SLOT(slotServoSliderReleased()));
        slideFollow = follow;
    } else {
        slideFollow = false;
    }

    // The pop-up, its form and its swatch are gone once this returns.
    configPopupOpen = false;
    configPopup = nullptr;
    configPopupUi = nullptr;
    colorMaster = nullptr;
    delete form;
    emit config_dialog_close();
}
