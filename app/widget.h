#ifndef WIDGET_H
#define WIDGET_H

// The main window. It holds nearly all of the program's state: the board mode,
// the link objects and flags, the 32 servo tiles, the action-group texts, the
// run flags, the settings object and a pointer to every window it opens.
// Each subsystem defines its slots in its own folder (link/, panel/, editor/,
// motion/, view3d/, config/, hardware/, app/).

#include <type_traits>

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMetaType>
#include <QPointer>
#include <QSerialPortInfo>
#include <QString>

#include "attitude_record.h"

class QCloseEvent;
class QDialog;
class QEvent;
class QLineEdit;
class QResizeEvent;
class QSerialPort;
class QSettings;
class QSpinBox;
class QTcpSocket;
class QTimer;
class QTranslator;

class CodeEditor;
class Servo;
class thread3d;
class widget3D;

class Ui_Widget;
class Ui_Dialog;
class Ui_Config;
class Ui_ActionGroups;
class Ui_Hardwareconfig;
class Ui_ASync_Hardwareconfig;
class Ui_MPU6500;
class Ui_FirwareDialog;
class Ui_wireless;
class Ui_Instruction;
class Ui_changelog;
class Ui_widget3d;

// State of the serial link as the I/O primitives see it.
enum connectStatus {
    ConnectClosed = 0,
    ConnectOk = 1,
    ConnectFail = 2,
};
Q_DECLARE_METATYPE(connectStatus)

class Widget : public QMainWindow
{
    Q_OBJECT

public:
    explicit Widget(int boardMode, QWidget *parent = nullptr);
    ~Widget() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Link state (not a slot: callers test it for non-zero or exactly 1).
    int isConnected() const;

    // Whether a group number indexes the action-group arrays.
    static bool isGroupSlot(int group)
    {
        return group >= 0 && group < int(std::extent_v<decltype(groupText)>);
    }

    // Move time and delay of the ONLINE box, read as decimal numbers.
    int getDelayms();
    int getWaitms();

    // ---- data members, in the order the rest of the program relies on ----
    QTranslator *translator = nullptr;
    QSettings *settings = nullptr;
    QSettings *configSettings = nullptr;
    Ui_Dialog *aboutUi = nullptr;
    Ui_Config *configUi = nullptr;
    Ui_ActionGroups *actionGroupsUi = nullptr;
    Ui_Hardwareconfig *hardwareUi = nullptr;
    Ui_ASync_Hardwareconfig *asyncHwUi = nullptr;
    Ui_MPU6500 *mpuUi = nullptr;
    Ui_FirwareDialog *firmwareUi = nullptr;
    Ui_wireless *wirelessUi = nullptr;
    Ui_Instruction *instructionUi = nullptr;
    Ui_changelog *changeLogUi = nullptr;
    Ui_widget3d *view3dUi = nullptr;
    widget3D *view3d = nullptr;
    QSerialPort *serialPort = nullptr;
    int changed[256][33] = {};
    QString groupText[256];
    QString groupAlias[256];
    bool usbLine = false;
    bool tcpActive = false;
    int tcpState = 0;
    bool cursorMovedByProgram = false;
    Servo *servo[32] = {};
    int servoPosX[32] = {};
    int servoPosY[32] = {};
    bool panelMoved = false;
    int channelCount = 32;
    int inUse[32] = {};
    int firmwareVersion = 0;
    int boardModel = 0;
    bool asyncReplyPending = false;
    Ui_Widget *ui = nullptr;
    int boardMode = 0;
    CodeEditor *comSender = nullptr;
    bool loadingGroup = false;
    CodeEditor *actionGroupsEditor = nullptr;
    CodeEditor *instructionEditor = nullptr;
    QMainWindow *instructionWindow = nullptr;
    bool instructionOpen = false;
    QString serverIp;
    QString serverPort;
    QTcpSocket *tcpSocket = nullptr;
    int comStatus = ConnectClosed;
    QDialog *configDialog = nullptr;
    QDialog *hardwareDialog = nullptr;
    QPointer<QDialog> asyncHwDialog; // guarded: the reply reader must never reach a closed dialog
    QDialog *mpuDialog = nullptr;
    QDialog *firmwareDialog = nullptr;
    QDialog *wirelessDialog = nullptr;
    QTimer *portScanTimer = nullptr;
    QString theme;
    QString fullInstruction;
    QList<QSpinBox *> asyncStartPosBoxes;
    QList<QLineEdit *> asyncOffsetEdits;
    QString lastFilePath;
    QString lineEnd;
    bool runStop = false;
    bool groupStop = false;
    bool actionGroupsClosed = false;
    int jointChannel[32] = {};
    bool view3dOpen = false;
    QString panelName;
    thread3d *animThread = nullptr;
    QWidget *view3dContainer = nullptr;

signals:
    void signals_comSendertextchanged(QString);

public slots:
    // Board link (link/)
    void SerialSacn();
    void slotcomConnect(connectStatus);
    void slotconnectBtnPressed();
    int writeMyCom(QString);
    int writeMyCom_For_QByteArray(QByteArray, int length, bool delay_flag = false);
    QString readMyCom(int);
    QByteArray readMyCom_For_QByteArray(int);
    QString getCurrentSerialNo();
    bool com_revice(int timeCnt, QString Get_String, int Get_count);
    bool startUart();
    void stopUart();
    void SerialSacn_new();
    QList<QSerialPortInfo> getFilteredSerialPorts();
    void Async_Serial_ReadyRead();
    void Async_Serial_processSerialData(QByteArray data);
    // Board-dependent controls (app/)
    void Not_use_USB();
    void Already_use_USB();
    // Runs and action groups (motion/), tiles (panel/)
    void slotAddAction();
    void slotDelAction();
    void slotCursorChange();
    void slotValueChange(int);
    void slotStop_Run(int);
    void slotpushButton_Async_StopALL();
    void slotSetAngle();
    void slotSetAngle_Released();
    void slotRemove();
    void slotRun();
    void slotPause();
    void slotPortModeChanged();
    void slotFlashErase();
    void slotAGAlias(QString);
    void setDelayms(int);
    void setWaitms(int waitms);
    void msleep(int);
    void restart();
    void parseCommand(QString);
    bool GroupfileIsValid(QString);
    void sendCommand(QString);
    void sysViewer_autoScroll();
    void command_3d(QByteArray &);
    void async_command_3d(QByteArray &cmd);
    int slotAGDownload();
    int DownloadAG_Date(QString DataAG, QString DataAGNO, bool AGNO, bool OFFORAG);
    int getGroupAG();
    int slotAg_Read_ALL();
    void slotAG_comboAG();
    void slotAg_Application(QString);
    void slotcomSender_replace();
    void mouse_action(int, int, int);
    void slotcomSenderReplaceChange();
    // Instruction window (editor/)
    void slotInstruction();
    void slotInstructionclose();
    void slotInstruction_comboAG();
    void slotInstruction_Editor_replace();
    void slotInstruction_AGAlias(QString);
    void slotInstruction_comboFont();
    // Languages, About, Change Log, update check, themes (app/)
    void slotTransSimpleChinese();
    void slotTransTraditionalChinese();
    void slotTransEnglish();
    void slotTransFrench();
    void slotActionAbout();
    void slotActAboutClose();
    void slotActionChangeLog();
    void slotActChangeLogClose();
    void slotActionModBus_Conversion();
    void slotActionCheck_Update();
    void setStyleSheets(QString);
    // Configuration dialog (config/)
    void slotActionConfig();
    void slotActConfigOK();
    void slotActServoALLON();
    void slotActServoALLOFF();
    void slotConfig_Panel_Change(QString);
    void Default_Setting();
    bool Spider8DOFcomboBox_Check();
    bool Spider18DOFcomboBox_Check();
    bool Manipulator5DOFcomboBox_Check();
    bool Manipulator6DOFcomboBox_Check();
    bool Robot4DOFcomboBox_Check();
    bool Robot10DOFcomboBox_Check();
    bool Robot17DOFcomboBox_Check();
    bool Robot19DOFcomboBox_Check();
    // Hardware settings, attitude sensor, gamepad (hardware/)
    void slotActionHardware();
    void slotActionHardwareclose();
    bool slotHardwareApply();
    void slotHardwareAllChanged(int);
    void slotHardwareAllChanged_Deviation(QString);
    void slotAutoruncomboBox_Change(int);
    void slotINputcomboBox_1_Change(int);
    void slotINputcomboBox_2_Change(int);
    void slotINputcomboBox_3_Change(int);
    void slotINputcomboBox_4_Change(int);
    void slotINputcomboBox_5_Change(int);
    void slotINputcomboBox_6_Change(int);
    void slotrbINT_1_Change();
    void slotrbINT_2_Change();
    void slotrbINT_3_Change();
    void slotrbINT_4_Change();
    void slotrbINT_5_Change();
    void slotrbINT_6_Change();
    void slotAction_ASyncHardware();
    void slotAction_ASyncHardwareclose();
    void slot_ASyncHardwareAllChanged(int value);
    void slot_ASyncHardwareAllChanged_Deviation(QString text);
    void slot_ASyncHardwareApply();
    void slotactionMPU6500();
    void slotActionMPU6500close();
    void slotMPU6500Apply();
    void slotMPU6500Switch();
    void MPU6500readMyCom();
    void slotactionWireless();
    void slotActionWirelessdialogclose();
    void slotWirelessApply();
    void slotServo_Mode_Change(int);
    // Action Groups window (motion/)
    void slotActionAG();
    void slotAGRun();
    void slotActionGroupclose();
    void slotAG_SaveFile();
    void slotAG_LoadFile();
    void slotAG_Stop();
    void slotAG_Del();
    void slotAG_Remove();
    bool slotAG_Group_Download();
    bool slotAg_Read_Group();
    void slotAGCursorChange_only();
    // TCP client link (link/)
    void slotconnectServerBtnPressed();
    bool TCP_Client_WorkOpen();
    void slotdisplayError(QAbstractSocket::SocketError);
    void ClientDisconnect();
    QString getCurrentIPNo();
    // Panels (panel/)
    void Save_Defautls_Panel();
    void Load_Defautls_Panel();
    void servo_config_dialog_open();
    void servo_config_dialog_close();
    void Defaults_Panel();
    void Spider8DOF_Panel();
    void Spider18DOF_Panel();
    void Manipulator5DOF_Panel();
    void Manipulator6DOF_Panel();
    void Robot4DOF_Panel();
    void Robot10DOF_Panel();
    void Robot17DOF_Panel();
    void Robot19DOF_Panel();
    // Board models (app/)
    void Version32();
    void Version24();
    void Version16();
    void VersionAsync32();
    // Firmware update (link/)
    void firmware_stopuart();
    void check_firmware_update(QByteArray byte);
    int Donwload_firmware(QString);
    // 3D virtual robot (view3d/)
    void slotAction3D_Virtual();
    void slotwidget3d_windows_close();
    void slotcommand_3d(float *input_target, float *input_every_angle);
    void slota_sync_command_3d(int input_id, float input_target, float input_every_angle);
    void slotAction3D_signals_connect();
    void slotAction3D_signals_disconnect();
    void slotSpider8dof_async(int input_id, float input_target, float input_every_angle);
    void slotSpider8dof_servo(int);
    void slotSpider8dof_run(float *input_target, float *input_every_angle);
    void slotSpider18dof_async(int input_id, float input_target, float input_every_angle);
    void slotSpider18dof_servo(int);
    void slotSpider18dof_run(float *input_target, float *input_every_angle);
    void slotManipulator5dof_async(int input_id, float input_target, float input_every_angle);
    void slotManipulator5dof_servo(int);
    void slotManipulator5dof_run(float *input_target, float *input_every_angle);
    void slotManipulator6dof_async(int input_id, float input_target, float input_every_angle);
    void slotManipulator6dof_servo(int);
    void slotManipulator6dof_run(float *input_target, float *input_every_angle);
    void slotRobot4dof_async(int input_id, float input_target, float input_every_angle);
    void slotRobot4dof_servo(int);
    void slotRobot4dof_run(float *input_target, float *input_every_angle);
    void slotRobot10dof_async(int input_id, float input_target, float input_every_angle);
    void slotRobot10dof_servo(int);
    void slotRobot10dof_run(float *input_target, float *input_every_angle);
    void slotRobot17dof_async(int input_id, float input_target, float input_every_angle);
    void slotRobot17dof_servo(int);
    void slotRobot17dof_run(float *input_target, float *input_every_angle);
    void slotRobot19dof_async(int input_id, float input_target, float input_every_angle);
    void slotRobot19dof_servo(int);
    void slotRobot19dof_run(float *input_target, float *input_every_angle);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Syncs the settings, starts a new instance and closes this window.
    // False (after a warning; the window stays) when the start failed.
    bool startRestart();

private:
    // Constructor steps kept apart for readability.
    void buildPanel();
    // The theme: the application's sheet ("1": none), set before the form
    // is built, and the instruction editor's background.
    void applyThemeSheet();
    void applyEditorTheme();
    void adaptToBoardMode();

    // Language menu: stores the catalog name and restarts.
    void chooseLanguage(const QString &catalog);
    // Restart: set once a new instance has been started from this window.
    bool restartStarted = false;
    // About and Change Log: the windows whose forms aboutUi and changeLogUi
    // point to, so that closing another window leaves the pointer alone.
    QObject *aboutUiOwner = nullptr;
    QObject *changeLogUiOwner = nullptr;

    // Servo tiles and panels (panel/): tile creation and the links shared by
    // every panel builder, the send path of tile commands, and the recorded
    // tile positions of the default panel.
    Servo *createPanelTile(int channel, QWidget *parent = nullptr);
    void linkTileCommands(Servo *tile);
    void linkTileLayout(Servo *tile);
    void buildRobotPanel(int robot);
    void sendTileText(const QString &text);
    void recordTilePositions();
    void restoreTilePositions();

    // ---- board link: handshake, board set-ups, async replies, TCP attempt ----
    // Adapts the window to the board a "ZM" answer names; false when a
    // restart has closed the window and nothing more may run on it.
    bool identifyBoard(int model, int version);
    // Takes channels off the panel (16- and 24-channel boards): the tiles of
    // channels first, first + 1, ... whose flags (as read before) show them,
    // then every one of those flags is written "false".
    QStringList channelFlags(int first, int last) const;
    void takeChannelsOutOfUse(int first, const QStringList &flags);
    void switchChannelFlagsOff(int first, int last);
    QByteArray asyncLineBuffer;  // a reply line whose line end has not arrived yet
    bool tcpConnecting = false;  // a TCP connect attempt is under way
    // The serial device went away (a pulled cable): closes the link as a
    // disconnect does, says so and ends what was running over it.
    void serialLinkLost();
    // The Connect button and the serial selectors back as for a closed link.
    void showSerialClosed();

private slots:
    void slotTcpConnected();

    // ---- board link: System Info and the link's controls (app/link_controls.cpp),
    // so that link/ code never reaches into the generated form ----
public:
    // Appends a line to System Info, which keeps its end in view.
    void logLine(const QString &text);

private:
    // The Connect button ("DisConnect" in grey while the port is open, else
    // "Connect" in red) and the port, baud rate and COM/TCP radios, locked
    // while the port is open.
    void showSerialLink(bool open);
    // The chosen baud rate, read as a decimal number.
    int chosenBaudRate() const;
    // The port selector follows these names (kalovan::syncPortItems).
    void syncPortSelector(const QStringList &names);
    // The port selector lists these ports, already filtered.
    void listPorts(const QList<QSerialPortInfo> &offered);
    bool autoRefreshChecked() const;
    // The Net Connect button: "Closed TCP" in grey while a TCP link is up or
    // being made, else "Net Connect" in red.
    void showNetConnect(bool connected);
    // Server address and port and the COM/TCP radios, locked while a TCP
    // link is up or being made.
    void enableTcpFields(bool enabled);
    QString serverPortText() const;
    // The Panel box (the tiles and the master slider): whether it is enabled
    // itself (whatever its window is), and enabling or disabling it.
    bool panelEnabled() const;
    void enablePanel(bool enabled);

public:
    // Reply waits reading the TCP socket (kalovan::waitForReply); while none
    // is under way, whatever the server sends is dropped as it arrives.
    int tcpReplyWaits = 0;
    // Exchanges holding the serial port's input (kalovan::HeldInput); while
    // none is under way, whatever the board sends is dropped as it arrives,
    // unless a reader of the port (async replies, the attitude stream) takes
    // it first.
    int serialReplyWaits = 0;
    // When (kalovan::linkClockMs) bytes on the serial line that answer no
    // request (dropped as they arrive or before a request, or left over after
    // an answer) last held more than line ends; -1 while none have. See
    // kalovan::dropAndTellQuiet.
    qint64 serialStraySeen = -1;
    // Exchanges under way (kalovan::BoardBusy): while any is, no other may
    // start, and the controls that would start one are disabled.
    int boardBusyDepth = 0;
    // Set once the window closes. An operation still waiting for the board
    // inside one of its slots (a nested event loop) ends at its stop test,
    // without a word: nothing may be reported after the window has gone.
    bool windowClosing = false;
    // Disables (or enables again) the controls that start an exchange with
    // the board and are not already disabled by the exchange that runs: the
    // Setting menu's board entries.
    void showBoardBusy(bool busy);

    // ---- Action Groups window (motion/) ----
    // The window open now, null when none: each group-list operation keeps
    // its own guard on the window it was started from.
    QMainWindow *actionGroupsWindow = nullptr;

    // ---- board settings dialogs (hardware/) ----
    // The answer that ends the async request waiting now
    // (kalovan::awaitedAnswerKey); another answer leaves the wait running.
    QString asyncAwaitedAnswer;

private:
    // The MPU6500 dialog's looks of the sensor state.
    void showAttitudeSensorOn();
    void showAttitudeSensorOff();
    // The stream reader on the serial port's readyRead, connected once.
    void connectAttitudeStream();
    void disconnectAttitudeStream();
    // The stream's pace as the reader has seen it, on its own clock.
    kalovan::StreamPace attitudePace;
    QElapsedTimer attitudeClock;
};

#endif // WIDGET_H
