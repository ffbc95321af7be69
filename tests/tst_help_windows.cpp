// The About and Change Log windows: several open at once, closed in any
// order, their titles in each language and their two documents.
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include "testkit.h"
#include "ui_Dialog.h"
#include "ui_Widget.h"
#include "ui_changelog.h"
#include "widget.h"

using testkit::IsolatedHome;

namespace {

// Returns the main window's visible direct-child dialogs with the given object name, in children()
// order. Hidden ones are left out, and the list is empty when none is open.
QList<QDialog *> openDialogs(Widget &w, const QString &name)
{
    QList<QDialog *> list;
    for (QDialog *d : w.findChildren<QDialog *>(name, Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            list.append(d);
    return list;
}

} // namespace

// Each test builds its own main window over a testkit::IsolatedHome and opens help windows through
// the window's actions.
class TestHelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void aboutWindowsCloseInAnyOrder_data();
    void aboutWindowsCloseInAnyOrder();
    void changeLogWindowsCloseInAnyOrder_data();
    void changeLogWindowsCloseInAnyOrder();
    void aboutButtonsBothCloseAndDelete_data();
    void aboutButtonsBothCloseAndDelete();
    void windowsOpenWhenTheMainWindowGoes();
    void aboutWindowForm();
    void changeLogDocument();
    void titlesPerLanguage_data();
    void titlesPerLanguage();
};

void TestHelpWindows::init()
{
    testkit::failOnConnectWarnings();
}

// Two rows: close the newer About window first, or the older one.
// changeLogWindowsCloseInAnyOrder_data reuses these rows.
void TestHelpWindows::aboutWindowsCloseInAnyOrder_data()
{
    QTest::addColumn<bool>("latestFirst");
    QTest::newRow("latest closed first") << true;
    QTest::newRow("oldest closed first") << false;
}

void TestHelpWindows::aboutWindowsCloseInAnyOrder()
{
    QFETCH(bool, latestFirst);
    IsolatedHome home;
    Widget w(0);
    w.show();
    w.ui->actAbout->trigger();
    // value(0) gives null if no About dialog is open, which the next check catches. A QPointer
    // becomes null once its dialog is deleted.
    QPointer<QDialog> first = openDialogs(w, "Dialog").value(0);
    QVERIFY(first);
    Ui_Dialog *firstForm = w.aboutUi;
    QVERIFY(firstForm);
    QCOMPARE(firstForm->textBrowser->window(), first.data());
    w.ui->actAbout->trigger();
    const QList<QDialog *> both = openDialogs(w, "Dialog");
    QCOMPARE(both.size(), 2);
    // openDialogs order does not show which window is new, so the second is whichever one is not
    // the first.
    QPointer<QDialog> second = both.at(0) == first ? both.at(1) : both.at(0);
    // Each trigger creates a new form, and aboutUi then points to the newest.
    QVERIFY(w.aboutUi != firstForm);
    QCOMPARE(w.aboutUi->textBrowser->window(), second.data());
    // The main window stays usable meanwhile.
    QVERIFY(w.isEnabled());
    // The About window is not modal, so several can stay open beside the main window.
    QVERIFY(!first->isModal());

    if (latestFirst) {
        second->close();
        // Deletion waits for the event loop, so QTRY_VERIFY keeps polling, with events processed,
        // until the dialog is gone.
        QTRY_VERIFY(second.isNull());
        // Closing the newest window clears aboutUi at once, even though the older window is still
        // open.
        QVERIFY(w.aboutUi == nullptr);
        first->close();
        QTRY_VERIFY(first.isNull());
    } else {
        first->close();
        QTRY_VERIFY(first.isNull());
        // The open window's form is still the one the main window points to.
        QVERIFY(w.aboutUi);
        QCOMPARE(w.aboutUi->textBrowser->window(), second.data());
        second->close();
        QTRY_VERIFY(second.isNull());
    }
    // Whichever order was used, both windows and the pointer end up gone.
    QVERIFY(w.aboutUi == nullptr);
    QVERIFY(openDialogs(w, "Dialog").isEmpty());
}

void TestHelpWindows::changeLogWindowsCloseInAnyOrder_data()
{
    aboutWindowsCloseInAnyOrder_data();
}

void TestHelpWindows::changeLogWindowsCloseInAnyOrder()
{
    QFETCH(bool, latestFirst);
    IsolatedHome home;
    Widget w(0);
    w.show();
    // Three triggers open three separate Change Log windows.
    w.ui->actionChange_Log->trigger();
    w.ui->actionChange_Log->trigger();
    w.ui->actionChange_Log->trigger();
    const QList<QDialog *> open = openDialogs(w, "changelog");
    QCOMPARE(open.size(), 3);
    QList<QPointer<QDialog>> windows;
    for (QDialog *d : open)
        windows.append(d);
    // changeLogUi belongs to the last window opened, which must be one of the three found.
    QPointer<QDialog> latest = qobject_cast<QDialog *>(w.changeLogUi->textBrowser->window());
    QVERIFY(windows.contains(latest));
    // Close with the window's own button, in the chosen order.
    QList<QPointer<QDialog>> order = windows;
    // The newest window goes to the front or the back. With latestFirst the order is newest, then
    // the other two; otherwise the other two, then newest.
    order.removeAll(latest);
    if (latestFirst)
        order.prepend(latest);
    else
        order.append(latest);
    for (int i = 0; i < order.size(); ++i) {
        QPointer<QDialog> d = order.at(i);
        auto *close = d->findChild<QPushButton *>("pushButton");
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(d.isNull());
        // changeLogUi must be null exactly from the moment the newest window closes: from the
        // first click with latestFirst, otherwise only at the last click (i = 2).
        const bool latestGone = latestFirst || i == order.size() - 1;
        QCOMPARE(w.changeLogUi == nullptr, latestGone);
    }
    QVERIFY(openDialogs(w, "changelog").isEmpty());
}

void TestHelpWindows::aboutButtonsBothCloseAndDelete_data()
{
    // Each row holds a standard button as an int, turned back into a StandardButton in the test.
    QTest::addColumn<int>("button");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel);
}

void TestHelpWindows::aboutButtonsBothCloseAndDelete()
{
    QFETCH(int, button);
    IsolatedHome home;
    Widget w(0);
    w.ui->actAbout->trigger();
    QPointer<QDialog> about = openDialogs(w, "Dialog").value(0);
    QVERIFY(about);
    QPushButton *b = w.aboutUi->buttonBox->button(QDialogButtonBox::StandardButton(button));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_VERIFY(about.isNull());
    QVERIFY(w.aboutUi == nullptr);
}

// The main window is deleted directly here, not closed.
void TestHelpWindows::windowsOpenWhenTheMainWindowGoes()
{
    IsolatedHome home;
    auto *w = new Widget(0);
    w->ui->actAbout->trigger();
    w->ui->actionChange_Log->trigger();
    QPointer<QDialog> about = openDialogs(*w, "Dialog").value(0);
    QPointer<QDialog> log = openDialogs(*w, "changelog").value(0);
    QVERIFY(about && log);
    delete w;
    // The dialogs are the main window's children, so they are already gone right after delete,
    // with no event loop and no QTRY.
    QVERIFY(about.isNull());
    QVERIFY(log.isNull());
}

void TestHelpWindows::aboutWindowForm()
{
    IsolatedHome home;
    Widget w(0);
    w.ui->actAbout->trigger();
    QDialog *about = openDialogs(w, "Dialog").value(0);
    QVERIFY(about);
    QCOMPARE(about->size(), QSize(593, 272));
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    QVERIFY(about->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(w.aboutUi->groupBox->title().isEmpty());
    QVERIFY(w.aboutUi->label->text().isEmpty());
    // The label shows only an image, checked by its pixel size.
    QCOMPARE(w.aboutUi->label->pixmap().size(), QSize(164, 191));
    QCOMPARE(w.aboutUi->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QString text = w.aboutUi->textBrowser->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(1), QStringLiteral("        Kalovan    "));
    QCOMPARE(lines.at(3), QStringLiteral("        Version:3.7.7    "));
    QVERIFY(lines.at(4).contains(QStringLiteral("Copyright")));
    QCOMPARE(lines.at(10), QStringLiteral("The program is using QT 6"));
    const QString html = w.aboutUi->textBrowser->toHtml();
    // Two font runs in the HTML show that the document keeps its own fonts.
    QVERIFY(html.contains(QStringLiteral("font-family:'Microsoft YaHei UI'; font-size:9pt;")));
    QVERIFY(html.contains(QStringLiteral("font-family:'SimSun'; font-size:18pt; font-weight:600;")));
}

void TestHelpWindows::changeLogDocument()
{
    IsolatedHome home;
    Widget w(0);
    w.ui->actionChange_Log->trigger();
    QDialog *log = openDialogs(w, "changelog").value(0);
    QVERIFY(log);
    QCOMPARE(log->size(), QSize(400, 300));
    QVERIFY(!log->windowIcon().isNull());
    QCOMPARE(w.changeLogUi->pushButton->text(), QStringLiteral("Close"));

    // Fifty-five entries, newest first, each as version, space, date.
    const QStringList expected = {
        "3.7.7 2026.3.3", "3.7.6 2025.6.6", "3.7.5 2025.3.11", "3.7.4 2025.1.17", "3.7.3 2024.3.6",
        "3.7.2 2023.12.31", "3.7.1 2023.12.26", "3.7.0 2023.12.22", "3.6.9 2023.9.7", "3.6.8 2023.8.22",
        "3.6.7 2023.8.9", "3.6.6 2023.3.8", "3.6.5 2023.1.12", "3.6.4 2023.1.3", "3.6.3 2022.11.21",
        "3.6.2 2022.10.25", "3.6.1 2022.7.5", "3.6.0 2022.6.23", "3.5.9 2022.6.19", "3.5.8 2022.6.4",
        "3.5.7 2022.5.26", "3.5.6 2022.2.3", "3.5.5 2022.1.16", "3.5.4 2021.8.10", "3.5.3 2021.7.25",
        "3.5.2 2021.7.4", "3.5.1 2021.6.30", "3.5.0 2021.6.27", "3.4.2 2021.5.12", "3.4.1 2020.9.29",
        "3.4.0 2020.5.21", "3.3.9 2020.3.23", "3.3.8 2020.3.11", "3.3.7 2019.9.11", "3.3.6 2019.9.10",
        "3.3.5 2019.9.9", "3.3.4 2019.8.21", "3.3.3 2019.7.29", "3.3.2 2019.7.9", "3.3.1 2019.5.8",
        "3.3.0 2018.11.23", "3.2.9 2018.8.11", "3.2.8 2018.7.21", "3.2.7 2018.6.15", "3.2.6 2018.6.11",
        "3.2.5 2018.6.6", "3.2.4 2018.5.3", "3.2.3 2018.3.1", "3.2.2 2017.11.17", "3.2.1 2017.8.27",
        "3.2.0 2017.6.1", "3.1.9 2017.5.3", "3.1.8 2017.4.23", "3.1.7 2017.4.7", "3.1.6 2017.3.26",
    };

    // Walk the entries: version, (warning lines,) time, notes, blank line.
    const QStringList lines = w.changeLogUi->textBrowser->toPlainText().split(QLatin1Char('\n'));
    QStringList found;
    int i = 0;
    while (i < lines.size()) {
        QVERIFY2(lines.at(i).startsWith(QLatin1String("Version ")), qPrintable(lines.at(i)));
        // mid(8) drops "Version " and keeps the version number.
        const QString version = lines.at(i).mid(8);
        ++i;
        int warnings = 0;
        // Lines up to the "Time " line count as warnings; a missing Time line ends the walk at the
        // end of the text and fails below.
        while (i < lines.size() && !lines.at(i).startsWith(QLatin1String("Time "))) {
            ++warnings;
            ++i;
        }
        // Only 3.2.0 and 3.1.9 carry warnings, four lines each.
        QCOMPARE(warnings, (version == "3.2.0" || version == "3.1.9") ? 4 : 0);
        QVERIFY(i < lines.size());
        // mid(5) drops "Time ", so found gets entries such as "3.7.7 2026.3.3".
        found.append(version + QLatin1Char(' ') + lines.at(i).mid(5));
        ++i;
        int notes = 0;
        while (i < lines.size() && lines.at(i).startsWith(QLatin1String(" * "))) {
            ++notes;
            ++i;
        }
        // Every entry must have one to six notes, each starting with " * ".
        QVERIFY2(notes >= 1 && notes <= 6, qPrintable(version));
        QVERIFY(i < lines.size());
        // Every entry, the last one too, must be followed by an empty or whitespace-only line
        // before the next "Version ".
        QVERIFY(lines.at(i).trimmed().isEmpty());
        ++i;
    }
    QCOMPARE(found.size(), 55);
    QCOMPARE(found, expected);
}

// In the French row, the About title and the Close button keep their English texts.
void TestHelpWindows::titlesPerLanguage_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("changeLog");
    QTest::addColumn<QString>("close");
    QTest::newRow("English") << QString() << "About" << "Change Log" << "Close";
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "关于" << "更新日志" << "关闭";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << "關於" << "更新日誌" << "關閉";
    QTest::newRow("French") << "transTraditionalFrench" << "About" << "Journal des modifications" << "Close";
}

void TestHelpWindows::titlesPerLanguage()
{
    QFETCH(QString, catalog);
    QFETCH(QString, about);
    QFETCH(QString, changeLog);
    QFETCH(QString, close);
    IsolatedHome home;
    // The Translate setting is written before the main window is built, so the window starts in
    // that language.
    home.writeSettings({{"Translate", catalog}});
    Widget w(0);
    w.ui->actAbout->trigger();
    w.ui->actionChange_Log->trigger();
    QCOMPARE(w.aboutUi->textBrowser->window()->windowTitle(), about);
    QCOMPARE(w.changeLogUi->textBrowser->window()->windowTitle(), changeLog);
    QCOMPARE(w.changeLogUi->pushButton->text(), close);
    // Neither document is translated.
    QVERIFY(w.aboutUi->textBrowser->toPlainText().contains(QStringLiteral("Version:3.7.7")));
    QVERIFY(w.changeLogUi->textBrowser->toPlainText().startsWith(QStringLiteral("Version 3.7.7\nTime 2026.3.3\n")));
    // All rows share one QApplication, so removing the main window's translator keeps this catalog
    // from leaking into the next row.
    QApplication::removeTranslator(w.translator);
}

QTEST_MAIN(TestHelpWindows)
#include "tst_help_windows.moc"
