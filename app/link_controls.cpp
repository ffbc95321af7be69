// The main window's System Info log and the controls of the board link (and
// the Panel box, which the handshake takes from the user while it waits). The
// link's code (link/) reads and sets them only through these members, so it
// never needs the main window's generated form.
#include "widget.h"
#include "ui_Widget.h"

#include "appsettings.h"
#include "port_selector.h"

namespace {

// A connect button is grey while its link is up (a press closes it) and red
// while it is down.
void showConnectButton(QPushButton *button, bool linked, const QString &text)
{
    button->setText(text);
    button->setStyleSheet(linked ? QStringLiteral("QPushButton{color:gray;font-weight:bold}")
                                 : QStringLiteral("QPushButton{color:red;font-weight:bold}"));
}

void enableAll(std::initializer_list<QWidget *> controls, bool enabled)
{
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

} // namespace

void Widget::logLine(const QString &text)
{
    ui->sysViewer->append(text);
}

QString Widget::getCurrentSerialNo()
{
    return ui->combSerialNo->currentText();
}

QString Widget::getCurrentIPNo()
{
    return ui->ServerIPEdit->text();
}

void Widget::showSerialLink(bool open)
{
    showConnectButton(ui->btnConnect, open, open ? tr("DisConnect") : tr("Connect"));
    enableAll({ui->combSerialNo, ui->combBaud, ui->portMode_01, ui->portMode_02}, !open);
}

int Widget::chosenBaudRate() const
{
    return kalovan::settingsInt(ui->combBaud->currentText());
}

void Widget::syncPortSelector(const QStringList &names)
{
    kalovan::syncPortItems(ui->combSerialNo, names);
}

bool Widget::autoRefreshChecked() const
{
    return ui->checkBox_autorefresh->isChecked();
}

void Widget::showNetConnect(bool connected)
{
    showConnectButton(ui->btnServerConnect, connected, connected ? tr("Closed TCP") : tr("Net Connect"));
}

void Widget::enableTcpFields(bool enabled)
{
    enableAll({ui->ServerIPEdit, ui->ServerPortEdit, ui->portMode_01, ui->portMode_02}, enabled);
}

QString Widget::serverPortText() const
{
    return ui->ServerPortEdit->text();
}

bool Widget::panelEnabled() const
{
    return !ui->groupBox->testAttribute(Qt::WA_ForceDisabled);
}

void Widget::enablePanel(bool enabled)
{
    ui->groupBox->setEnabled(enabled);
}
