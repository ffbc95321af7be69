/*
 * Checks the uic-built Hardware channel pages against a fixed layout. kChannelPages is the single
 * table behind both functions: addChannelPageRows turns each entry into a data row keyed by its
 * page object name, and checkChannelPage finds the entry by that name to learn its widget name
 * prefixes. The check then walks channels 1 to 33 and the spacers, failing the running test on the
 * first mismatch.
 */
#include "formkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTest>

#include "testkit.h"

namespace testkit {

namespace {

// The object names on one channel page.
struct ChannelPageNames {
    const char *row;
    const char *page;
    const char *captionPrefix;
    const char *valuePrefix;
    const char *allCaption;
    const char *allValue;
};

// Each entry pairs a page's object name with the name prefixes of its captions and value widgets;
// the row text doubles as the QTest data tag.
const ChannelPageNames kChannelPages[] = {
    {"start positions", "tab_servo_initial", "label_S", "Servo_spinBox_", "label_All", "Servo_spinBox_All"},
    {"offsets", "tab_servo_deviation", "label_Servo", "lineEdit_S", "label_Servoall", "lineEdit_all"},
};

} // namespace

void addChannelPageRows()
{
    QTest::addColumn<QString>("page");
    for (const ChannelPageNames &names : kChannelPages)
        QTest::newRow(names.row) << QString::fromLatin1(names.page);
}

void checkChannelPage(const QWidget *form, const QString &page)
{
    // An unknown page leaves names null, and the failing QVERIFY2 below returns from the function
    // before names is dereferenced.
    const ChannelPageNames *names = nullptr;
    for (const ChannelPageNames &candidate : kChannelPages)
        if (page == QLatin1String(candidate.page))
            names = &candidate;
    QVERIFY2(names, qPrintable(page));
    const QString captionPrefix = QLatin1String(names->captionPrefix);
    const QString valuePrefix = QLatin1String(names->valuePrefix);
    const QString allCaption = QLatin1String(names->allCaption);
    const QString allValue = QLatin1String(names->allValue);
    auto *tab = form->findChild<QWidget *>(page);
    QVERIFY2(tab, qPrintable(page));
    auto *grid = qobject_cast<QGridLayout *>(tab->layout());
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->columnCount(), 8);
    const QList<int> stretch{1, 3, 1, 1, 3, 1, 1, 3};
    for (int column = 0; column < 8; ++column)
        QCOMPARE(grid->columnStretch(column), stretch.at(column));

    // Channel 33 stands for the All pair, placed where a 33rd channel would sit. For n = 14: row
    // 13 / 3 = 4, column 3 * (13 % 3) = 3, value in column 4. For n = 33: row 10, column 6, value
    // in column 7, so 11 rows suffice.
    for (int n = 1; n <= 33; ++n) {
        const QString caption = n == 33 ? allCaption : captionPrefix + QString::number(n);
        const QString value = n == 33 ? allValue : valuePrefix + QString::number(n);
        // Counting over the whole form, not just the tab, catches a value name reused on the other
        // page.
        QCOMPARE(form->findChildren<QWidget *>(value).size(), 1);
        auto *captionWidget = form->findChild<QLabel *>(caption);
        auto *valueWidget = form->findChild<QWidget *>(value);
        QVERIFY2(captionWidget, qPrintable(caption));
        QCOMPARE(captionWidget->parentWidget(), tab);
        QCOMPARE(valueWidget->parentWidget(), tab);
        const int row = (n - 1) / 3;
        const int column = 3 * ((n - 1) % 3);
        QCOMPARE(gridCell(grid, captionWidget), (QList<int>{row, column, 1, 1}));
        QCOMPARE(gridCell(grid, valueWidget), (QList<int>{row, column + 1, 1, 1}));
        QCOMPARE(captionWidget->text(), n == 33 ? QStringLiteral("All Servo") : QStringLiteral("Servo %1").arg(n));
        // The widget's type decides which page's rules apply: a spin box means start positions,
        // anything else must be an offset line edit.
        if (auto *box = qobject_cast<QSpinBox *>(valueWidget)) {
            QCOMPARE((QList<int>{box->minimum(), box->maximum(), box->value()}), (QList<int>{500, 2500, 1500}));
        } else {
            auto *edit = qobject_cast<QLineEdit *>(valueWidget);
            QVERIFY2(edit, qPrintable(value));
            QCOMPARE(edit->text(), QStringLiteral("0"));
            QVERIFY(!edit->validator());
        }
    }
    // The All widgets are never found by a channel number.
    QVERIFY(!form->findChild<QWidget *>(valuePrefix + "33"));

    int spacers = 0;
    for (int i = 0; i < grid->count(); ++i) {
        QSpacerItem *spacer = grid->itemAt(i)->spacerItem();
        if (!spacer)
            continue;
        ++spacers;
        const QList<int> cell = gridCell(grid, grid->itemAt(i));
        // Each row carries two spacers, between the three caption/value pairs, so 11 rows give 22.
        QVERIFY(cell.at(1) == 2 || cell.at(1) == 5);
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
    QCOMPARE(spacers, 22);
    // 33 caption/value pairs make 66 widgets; any extra or missing layout item changes this total.
    QCOMPARE(grid->count(), 66 + 22);
}

} // namespace testkit
