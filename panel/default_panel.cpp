// The default panel: 32 tiles on a grid of four rows of eight, free dragging
// of the tiles, and Save Panel / Load Panel of their positions and colours.
#include "widget.h"
#include "ui_Widget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSettings>

#include "appsettings.h"
#include "panel_logic.h"
#include "tile_colour.h"
#include "servo.h"

Servo *Widget::createPanelTile(int channel, QWidget *parent)
{
    auto *tile = new Servo(parent ? parent : this, channel, boardMode);
    servo[channel - 1] = tile;
    return tile;
}

void Widget::linkTileCommands(Servo *tile)
{
    connect(tile, SIGNAL(sigValueChanged(int)), this, SLOT(slotValueChange(int)));
    if (boardMode == 1)
        connect(tile, SIGNAL(sigStopRun(int)), this, SLOT(slotStop_Run(int)));
}

void Widget::linkTileLayout(Servo *tile)
{
    connect(tile, SIGNAL(mouse_motion(int,int,int)), this, SLOT(mouse_action(int,int,int)));
    connect(tile, SIGNAL(config_dialog_open()), this, SLOT(servo_config_dialog_open()));
    connect(tile, SIGNAL(config_dialog_close()), this, SLOT(servo_config_dialog_close()));
    tile->installEventFilter(this);
}

void Widget::Defaults_Panel()
{
    // The grid's tiles are made right inside the panel: moving a styled
    // widget to a new parent styles its whole tree again, which would cost
    // as much as building the tiles did.
    auto *grid = new QGridLayout(ui->Servowidget);
    for (int n = 1; n <= 32; ++n) {
        if (!kalovan::shownOnDefaultPanel(settings->value(kalovan::channelFlagKey(n)).toString())) {
            inUse[n - 1] = 0;
            createPanelTile(n)->hide();
            continue;
        }
        Servo *tile = createPanelTile(n, ui->Servowidget);
        linkTileCommands(tile);
        linkTileLayout(tile);
        grid->addWidget(tile, (n - 1) / 8, (n - 1) % 8);
        inUse[n - 1] = 1;
    }
}

void Widget::recordTilePositions()
{
    for (int n = 0; n < 32; ++n) {
        if (inUse[n] != 1 || !servo[n])
            continue;
        servoPosX[n] = servo[n]->x();
        servoPosY[n] = servo[n]->y();
    }
}

void Widget::restoreTilePositions()
{
    for (int n = 0; n < 32; ++n)
        if (inUse[n] == 1 && servo[n])
            servo[n]->move(servoPosX[n], servoPosY[n]);
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    // Only the default panel's tiles have the main window as filter. Whenever
    // the grid lays them out again, they go back where they were recorded.
    if (qobject_cast<Servo *>(watched)) {
        switch (event->type()) {
        case QEvent::Paint:
            restoreTilePositions();
            break;
        case QEvent::UpdateLater:
            recordTilePositions();
            break;
        case QEvent::Show:
            // A tile is shown only after the grid has placed every tile, and
            // before any tile paints: the first record the paints rely on.
            if (!panelMoved)
                recordTilePositions();
            break;
        default:
            break;
        }
    }
    return false;
}

void Widget::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (panelMoved)
        restoreTilePositions();
    else
        recordTilePositions();
}

void Widget::mouse_action(int channel, int dx, int dy)
{
    if (channel < 1 || channel > 32 || !servo[channel - 1])
        return;
    Servo *tile = servo[channel - 1];
    tile->move(tile->x() + dx, tile->y() + dy);
    servoPosX[channel - 1] = tile->x();
    servoPosY[channel - 1] = tile->y();
    panelMoved = true;
}

void Widget::servo_config_dialog_open()
{
    setEnabled(false);
    recordTilePositions();
}

void Widget::servo_config_dialog_close()
{
    setEnabled(true);
    update();
}

void Widget::Save_Defautls_Panel()
{
    kalovan::SettingValues values;
    for (int n = 1; n <= 32; ++n) {
        Servo *tile = servo[n - 1];
        if (inUse[n - 1] != 1 || !tile)
            continue;
        const kalovan::RgbTriple colour = kalovan::lastRgbaColour(tile->frame->styleSheet());
        values += {{kalovan::tileKey(n, "coordinate_x"), tile->x()},
                   {kalovan::tileKey(n, "coordinate_y"), tile->y()},
                   {kalovan::tileKey(n, "ColorR"), colour.r},
                   {kalovan::tileKey(n, "ColorG"), colour.g},
                   {kalovan::tileKey(n, "ColorB"), colour.b}};
    }
    for (const auto &[key, value] : values)
        settings->setValue(key, value);
    // Success is what the file on disk holds: a line of the file the reader
    // could not parse is no failure of this save, a write that failed is.
    settings->sync();
    if (settings->status() != QSettings::AccessError
        && kalovan::settingsFileHolds(settings->fileName(), values)) {
        QMessageBox::information(nullptr, tr("Message:"), tr("Save Success."), QMessageBox::Cancel,
                                 QMessageBox::NoButton);
    } else {
        QMessageBox::warning(nullptr, tr("Message:"),
                             tr("Save failed: the settings file %1 could not be written.")
                                 .arg(settings->fileName()),
                             QMessageBox::Cancel, QMessageBox::NoButton);
    }
}

void Widget::Load_Defautls_Panel()
{
    for (int n = 1; n <= 32; ++n) {
        if (inUse[n - 1] != 1 || !servo[n - 1])
            continue;
        const QString r = settings->value(kalovan::tileKey(n, "ColorR")).toString();
        const QString g = settings->value(kalovan::tileKey(n, "ColorG")).toString();
        const QString b = settings->value(kalovan::tileKey(n, "ColorB")).toString();
        if (!r.isEmpty() && !g.isEmpty() && !b.isEmpty())
            servo[n - 1]->Set_Style(kalovan::settingsInt(r), kalovan::settingsInt(g), kalovan::settingsInt(b));
    }
    msleep(1);
    for (int n = 1; n <= 32; ++n) {
        Servo *tile = servo[n - 1];
        if (inUse[n - 1] != 1 || !tile)
            continue;
        const QString x = settings->value(kalovan::tileKey(n, "coordinate_x")).toString();
        const QString y = settings->value(kalovan::tileKey(n, "coordinate_y")).toString();
        if (x.isEmpty() || y.isEmpty())
            continue;
        tile->move(kalovan::settingsInt(x), kalovan::settingsInt(y));
        servoPosX[n - 1] = tile->x();
        servoPosY[n - 1] = tile->y();
    }
    panelMoved = true;
}
