#include "formkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTest>

#include "testkit.h"

namespace testkit {

void checkChannelPage(const QWidget *form, const QString &page, const QString &captionPrefix,
                      const QString &valuePrefix, const QString &allCaption, const QString &allValue)
{
    auto *tab = form->findChild<QWidget *>(page);
    QVERIFY2(tab, qPrintable(page));
    auto *grid = qobject_cast<QGridLayout *>(tab->layout());
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->columnCount(), 8);
    const QList<int> stretch{1, 3, 1, 1, 3, 1, 1, 3};
    for (int column = 0; column < 8; ++column)
        QCOMPARE(grid->columnStretch(column), stretch.at(column));

    for (int n = 1; n <= 33; ++n) {
        const QString caption = n == 33 ? allCaption : captionPrefix + QString::number(n);
        const QString value = n == 33 ? allValue : valuePrefix + QString::number(n);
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
        QVERIFY(cell.at(1) == 2 || cell.at(1) == 5);
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
    QCOMPARE(spacers, 22);
    QCOMPARE(grid->count(), 66 + 22);
}

} // namespace testkit
