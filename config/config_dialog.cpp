// The Configuration dialog: panel, theme, editor options, the channel
// switches of the Default panel and the joint maps of the robot panels. OK
// stores them and restarts the program, whose new instance builds the chosen
// panel.
#include "widget.h"
#include "ui_Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

#include "appsettings.h"
#include "config_logic.h"
#include "formdialog.h"
#include "panel_logic.h"

namespace {

// The wait between storing the choices and restarting.
constexpr int kConfigRestartDelayMs = 200;

QComboBox *jointSelector(const QDialog *dialog, const kalovan::RobotKind &robot, int joint)
{
    return dialog->findChild<QComboBox *>(
        kalovan::jointSelectorName(QLatin1String(robot.keyPrefix), joint));
}

QCheckBox *channelSwitch(const QDialog *dialog, int channel)
{
    return dialog->findChild<QCheckBox *>(kalovan::channelSwitchName(channel));
}

void setAllChannelSwitches(const QDialog *dialog, bool on)
{
    if (!dialog)
        return;
    for (int channel = 1; channel <= 32; ++channel)
        channelSwitch(dialog, channel)->setChecked(on);
}

// A board with fewer than 32 channels: the switches above its count are
// hidden (they are still filled and switched), robots with more joints than
// it has channels are not offered, and the other robots' selectors stop at
// its last channel.
void trimToBoard(const QDialog *dialog, Ui_Config *form, int channelCount)
{
    if (channelCount >= 32)
        return;
    for (int channel = channelCount + 1; channel <= 32; ++channel)
        channelSwitch(dialog, channel)->hide();
    const QList<kalovan::RobotKind> &robots = kalovan::robotKinds();
    for (int r = int(robots.size()) - 1; r >= 0; --r) {
        const kalovan::RobotKind &robot = robots.at(r);
        if (!kalovan::robotFitsBoard(robot, channelCount)) {
            form->PanelcomboBox->removeItem(form->PanelcomboBox->findText(QLatin1String(robot.panelName)));
            continue;
        }
        for (int joint = 1; joint <= robot.joints(); ++joint) {
            QComboBox *selector = jointSelector(dialog, robot, joint);
            for (int item = selector->count() - 1; item >= channelCount; --item)
                selector->removeItem(item);
        }
    }
}

// Checks robot r's page and, when no channel is used twice, stores its joint
// keys and the flags of all 32 channels (on for the channels the map uses).
// True on a duplicate, and then nothing has been written.
bool checkAndStoreJointMap(const QDialog *dialog, QSettings *settings, int r)
{
    if (!dialog)
        return false;
    const kalovan::RobotKind &robot = kalovan::robotKinds().at(r);
    QStringList texts;
    for (int joint = 1; joint <= robot.joints(); ++joint)
        texts.append(jointSelector(dialog, robot, joint)->currentText());
    if (kalovan::hasDuplicateChannel(texts))
        return true;

    const kalovan::JointMap map = kalovan::jointMapFromTexts(texts);
    for (int channel = 1; channel <= 32; ++channel)
        settings->setValue(kalovan::channelFlagKey(channel), kalovan::flagText(map.used[channel - 1]));
    for (int joint = 1; joint <= robot.joints(); ++joint) {
        const int channel = map.channels.at(joint - 1);
        if (channel > 0)
            settings->setValue(kalovan::jointKey(QLatin1String(robot.keyPrefix), joint), QString::number(channel));
    }
    return false;
}

} // namespace

void Widget::slotActionConfig()
{
    // One dialog at a time: its slots act on the form in configUi, so a
    // second dialog would leave the first one's buttons acting on another
    // form (and on a freed one once the second closes).
    if (configDialog) {
        configDialog->show();
        configDialog->raise();
        configDialog->activateWindow();
        return;
    }

    auto *dialog = new FormDialog<Ui_Config>(this);
    configDialog = dialog;
    configUi = dialog->form();
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (configDialog == dialog) {
            configDialog = nullptr;
            configUi = nullptr;
        }
    });

    connect(configUi->ConfigCancel_Button, SIGNAL(pressed()), dialog, SLOT(close()));
    connect(configUi->ConfigOK_Button, SIGNAL(pressed()), this, SLOT(slotActConfigOK()));
    connect(configUi->Servo_All_ON_Button, SIGNAL(pressed()), this, SLOT(slotActServoALLON()));
    connect(configUi->Servo_All_OFF_Button, SIGNAL(pressed()), this, SLOT(slotActServoALLOFF()));
    connect(configUi->PanelcomboBox, SIGNAL(currentTextChanged(QString)), this,
            SLOT(slotConfig_Panel_Change(QString)));

    // The async board's window has no instruction editor: the two options
    // are hidden but still filled, and OK stores them as filled.
    if (boardMode == 1) {
        configUi->FullInstruction_checkBox->hide();
        configUi->Highlight_checkBox->hide();
    }
    trimToBoard(dialog, configUi, channelCount);

    delete configSettings;
    configSettings = kalovan::openSettings(this);
    const auto stored = [this](const char *key) { return configSettings->value(QLatin1String(key)).toString(); };
    configUi->ThemescomboBox->setCurrentIndex(kalovan::themeIndex(stored("Theme")));
    configUi->Highlight_checkBox->setChecked(kalovan::highlightChecked(stored("HighlightInstruction")));
    configUi->FullInstruction_checkBox->setChecked(kalovan::fullInstructionChecked(stored("FullInstruction")));

    // A name the selector does not offer (unknown, or a robot too big for
    // the board) leaves it on "Default".
    panelName = stored("Panel");
    if (!panelName.isEmpty())
        configUi->PanelcomboBox->setCurrentText(panelName);

    // Every robot page shows its stored map, so that switching the panel
    // selector to another robot and pressing OK keeps that robot's map. A
    // stored text that no item shows (missing, trimmed away, "07") leaves the
    // default channel.
    for (const kalovan::RobotKind &robot : kalovan::robotKinds()) {
        for (int joint = 1; joint <= robot.joints(); ++joint) {
            const QString channel =
                settings->value(kalovan::jointKey(QLatin1String(robot.keyPrefix), joint)).toString();
            jointSelector(dialog, robot, joint)->setCurrentText(channel);
        }
    }
    // The page shown is always the one the selector names.
    slotConfig_Panel_Change(configUi->PanelcomboBox->currentText());

    for (int channel = 1; channel <= 32; ++channel)
        channelSwitch(dialog, channel)->setChecked(
            kalovan::channelSwitchChecked(configSettings->value(kalovan::channelFlagKey(channel)).toString()));

    // Shown only now, filled, so the user never sees the form's defaults.
    dialog->show();
}

void Widget::slotActServoALLON()
{
    setAllChannelSwitches(configDialog, true);
}

void Widget::slotActServoALLOFF()
{
    setAllChannelSwitches(configDialog, false);
}

void Widget::slotConfig_Panel_Change(QString name)
{
    // By name, never by the selector's index: a 16-channel board's selector
    // offers fewer panels than there are pages.
    const int page = kalovan::panelIndex(name);
    if (configUi && page >= 0)
        configUi->PanelstackedWidget->setCurrentIndex(page);
}

void Widget::slotActConfigOK()
{
    if (!configUi || !configUi->ConfigOK_Button->isEnabled())
        return;
    // OK stays disabled until the restart has closed the window, so a second
    // press cannot start a second program.
    QPointer<QPushButton> ok = configUi->ConfigOK_Button;
    ok->setEnabled(false);

    // The panel's own keys first: a joint map that uses a channel twice is
    // refused before anything at all is written.
    using Check = bool (Widget::*)();
    static const Check checks[] = {
        &Widget::Spider8DOFcomboBox_Check,     &Widget::Spider18DOFcomboBox_Check,
        &Widget::Manipulator5DOFcomboBox_Check, &Widget::Manipulator6DOFcomboBox_Check,
        &Widget::Robot4DOFcomboBox_Check,      &Widget::Robot10DOFcomboBox_Check,
        &Widget::Robot17DOFcomboBox_Check,     &Widget::Robot19DOFcomboBox_Check,
    };
    const QString panel = configUi->PanelcomboBox->currentText();
    const int page = kalovan::panelIndex(panel);
    bool duplicate = false;
    if (page == 0)
        Default_Setting();
    else if (page > 0)
        duplicate = (this->*checks[page - 1])();
    if (duplicate) {
        QMessageBox::warning(nullptr, tr("warning"),
                             tr("Incorrect settings.") + QStringLiteral("\r\n") + tr("Duplicate servo motor ID."),
                             QMessageBox::Cancel);
        if (ok)
            ok->setEnabled(true);
        return;
    }

    settings->setValue(QStringLiteral("HighlightInstruction"),
                       kalovan::flagText(configUi->Highlight_checkBox->isChecked()));
    settings->setValue(QStringLiteral("FullInstruction"),
                       kalovan::flagText(configUi->FullInstruction_checkBox->isChecked()));
    settings->setValue(QStringLiteral("Panel"), panel);
    settings->setValue(QStringLiteral("Theme"), configUi->ThemescomboBox->currentText());

    msleep(kConfigRestartDelayMs);
    if (!startRestart() && ok)
        ok->setEnabled(true);
}

void Widget::Default_Setting()
{
    if (!configDialog)
        return;
    kalovan::ChannelFlags switches{};
    for (int channel = 1; channel <= 32; ++channel)
        switches[channel - 1] = channelSwitch(configDialog, channel)->isChecked();
    const kalovan::ChannelFlags flags = kalovan::defaultPanelFlags(switches, channelCount);
    for (int channel = 1; channel <= 32; ++channel)
        settings->setValue(kalovan::channelFlagKey(channel), kalovan::flagText(flags[channel - 1]));
}

bool Widget::Spider8DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 0);
}

bool Widget::Spider18DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 1);
}

bool Widget::Manipulator5DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 2);
}

bool Widget::Manipulator6DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 3);
}

bool Widget::Robot4DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 4);
}

bool Widget::Robot10DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 5);
}

bool Widget::Robot17DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 6);
}

bool Widget::Robot19DOFcomboBox_Check()
{
    return checkAndStoreJointMap(configDialog, settings, 7);
}
