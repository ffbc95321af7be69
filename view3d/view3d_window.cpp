// The 3D window of the main window: opening it for the configured robot
// panel, and wiring the tiles of the robot's joints to it while it is open.
#include "widget.h"
#include "ui_widget3d.h"

#include <QMessageBox>
#include <QSettings>

#include "appsettings.h"
#include "robot_kinds.h"
#include "servo.h"
#include "view3d_module.h"

namespace {

// The tile of a 1-based channel, or null for a joint key that names none.
Servo *tileOfChannel(Servo *const (&tiles)[32], int channel)
{
    return channel >= 1 && channel <= 32 ? tiles[channel - 1] : nullptr;
}

// The channel joint j's key names as the settings hold it now.
int storedChannel(const QSettings &settings, const kalovan::RobotKind &kind, int joint)
{
    return kalovan::settingsInt(settings.value(kalovan::jointKey(kind, joint)).toString());
}

QByteArray slotSignature(const kalovan::RobotKind &kind)
{
    // The code SLOT() puts before a slot's signature.
    return QByteArray("1") + kind.tileSlot;
}

} // namespace

void Widget::slotAction3D_Virtual()
{
    if (view3dOpen)
        return;
    if (panelName.isEmpty() || panelName == QLatin1String("Default")) {
        QMessageBox::warning(nullptr, tr("warning"), tr("Try other panel."), QMessageBox::Cancel,
                             QMessageBox::NoButton);
        return;
    }
    QString reason;
    kalovan::View3dModule *module = kalovan::view3dModule(&reason);
    if (!module) {
        QMessageBox::warning(nullptr, tr("warning"), tr("The 3D view could not be loaded: %1").arg(reason),
                             QMessageBox::Cancel, QMessageBox::NoButton);
        return;
    }
    view3dOpen = true;
    view3d = module->createWindow(panelName);
    slotAction3D_signals_connect();

    // Nothing reads the form of a closed window; the new one replaces it.
    delete view3dUi;
    view3dUi = new Ui_widget3d;
    view3dContainer = new QWidget;
    view3dUi->setupUi(view3dContainer);
    // The layout hands the window container to the form's widget, which owns
    // it from then on; the window container owns the 3D window.
    view3dUi->gridLayout->addWidget(QWidget::createWindowContainer(module->window(view3d)));
    module->whenClosing(view3d, this, [this] { slotwidget3d_windows_close(); });

    view3dContainer->show();
    view3dContainer->resize(500, 500);
    view3dContainer->setAttribute(Qt::WA_DeleteOnClose);
    view3dContainer->setWindowTitle(QStringLiteral("Zembrix -- Kalovan     ") + panelName);
}

void Widget::slotwidget3d_windows_close()
{
    view3dOpen = false;
    slotAction3D_signals_disconnect();
}

// Both read the joint keys as the file holds them now: the one settings
// object is synced rather than replaced, so wiring again and again (each run
// pass does) leaves no objects behind.
void Widget::slotAction3D_signals_connect()
{
    settings->sync();
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panelName);
    if (!kind)
        return;
    // On the async board a robot whose tiles drive it only on the sync
    // boards still follows the moves through the animation ticks, which need
    // its joint map: only its tiles stay unwired.
    const bool wireTiles = !(kind->syncBoardsOnly && boardMode == 1);
    const QByteArray slot = slotSignature(*kind);
    for (int joint = 1; joint <= kind->joints(); ++joint) {
        const int channel = storedChannel(*settings, *kind, joint);
        jointChannel[joint - 1] = channel - 1;
        if (!wireTiles)
            continue;
        // A joint whose key names no channel of the board gets no tile. A
        // tile is wired once however often this runs (the window opened
        // during a run is wired again at the run's end) and however many
        // joints it drives: one call of the robot's tile slot turns them all.
        if (Servo *tile = tileOfChannel(servo, channel))
            connect(tile, SIGNAL(sigValueChanged(int)), this, slot.constData(), Qt::UniqueConnection);
    }
}

void Widget::slotAction3D_signals_disconnect()
{
    settings->sync();
    const kalovan::RobotKind *kind = kalovan::robotKindForPanel(panelName);
    if (!kind)
        return;
    const QByteArray slot = slotSignature(*kind);
    for (int joint = 1; joint <= kind->joints(); ++joint) {
        const int channel = storedChannel(*settings, *kind, joint);
        if (Servo *tile = tileOfChannel(servo, channel))
            disconnect(tile, SIGNAL(sigValueChanged(int)), this, slot.constData());
    }
}
