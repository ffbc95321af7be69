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
#include "panel_logic.h"
#include "tile_colour.h"
#include "xcolorpicker.h"

namespace {

bool isComponent(int c)
{
    return c >= 0 && c <= 255;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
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

    const QSettings file(kalovan::settingsFilePath(), QSettings::IniFormat);
    const kalovan::TileSettings keys = kalovan::readTileSettings(file, index);
    configPopupUi->lineEdit_SN->setText(keys.name);
    configPopupUi->MaxspinBox->setValue(keys.maximum);
    configPopupUi->MinspinBox->setValue(keys.minimum);
    lockMove = keys.lockMove;
    configPopupUi->checkBox->setChecked(lockMove);

    configPopupUi->horizontalLayout->setAlignment(configPopupUi->color_label, Qt::AlignLeft | Qt::AlignVCenter);

    if (mode != 0) {
        configPopupUi->label_slide->hide();
        configPopupUi->slidefollow->hide();
    } else {
        configPopupUi->slidefollow->setChecked(keys.slideFollow);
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

    QSettings keys(kalovan::settingsFilePath(), QSettings::IniFormat);

    // A minimum above the maximum would pin the tile to one value; the two
    // limits are kept, in order.
    int minimum = form->MinspinBox->value();
    int maximum = form->MaxspinBox->value();
    if (minimum > maximum)
        std::swap(minimum, maximum);
    keys.setValue(kalovan::tileKey(index, "MinValue"), minimum);
    keys.setValue(kalovan::tileKey(index, "MaxValue"), maximum);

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

    const QString typed = form->lineEdit_SN->text();
    const QString alias = typed.isEmpty() ? kalovan::tileName(index) : typed;
    keys.setValue(kalovan::tileKey(index, "Alias"), alias);
    label->setText(alias);

    lockMove = form->checkBox->isChecked();
    keys.setValue(kalovan::tileKey(index, "LockMove"), yesNo(lockMove));

    if (mode == 0) {
        const bool follow = form->slidefollow->isChecked();
        keys.setValue(kalovan::tileKey(index, "SlideFollow"), yesNo(follow));
        unlinkSendMode();
        linkSendMode(follow);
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
