/*
 * Gives single radio buttons a flat, round indicator through a style sheet of their own.
 * flatRadioButtonQss builds that sheet as text from two colours. FlatUI is a lazily created
 * process-wide object that applies the sheet to a button.
 */
#include "flatui.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRadioButton>

FlatUI *FlatUI::self = nullptr;

FlatUI *FlatUI::Instance()
{
    if (!self) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        // Checked again under the lock, so two callers that both passed the first test create only
        // one instance.
        if (!self)
            self = new FlatUI;
    }
    return self;
}

FlatUI::FlatUI(QObject *parent) : QObject(parent) {}

FlatUI::~FlatUI() = default;

QString flatRadioButtonQss(const QString &uncheckedColor, const QString &checkedColor)
{
    QStringList list;
    // No image: a theme's indicator images would be drawn over the flat
    // indicator and hide it (the button's own sheet wins over the theme's).
    list.append(QStringLiteral("QRadioButton::indicator{border-radius:%1px;width:%2px;height:%2px;image:none;}")
                    .arg(8)
                    .arg(16));
    // Unchecked: white out to 60% of the radius, blending into the unchecked colour by 70%, which
    // draws a coloured ring.
    list.append(QStringLiteral("QRadioButton::indicator::unchecked{background:qradialgradient(spread:pad,"
                               "cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.7 %1);}")
                    .arg(uncheckedColor));
    // Checked: a solid dot of the checked colour to 30%, white from 40% to 60%, and the outer ring
    // by 70%.
    list.append(QStringLiteral("QRadioButton::indicator::checked{background:qradialgradient(spread:pad,"
                               "cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0 %1,stop:0.3 %1,"
                               "stop:0.4 #FFFFFF,stop:0.6 #FFFFFF,stop:0.7 %1);}")
                    .arg(checkedColor));
    return list.join(QString());
}

void FlatUI::setRadioButtonQss(QRadioButton *button, QString uncheckedColor, QString checkedColor)
{
    // A null button is ignored.
    if (button)
        button->setStyleSheet(flatRadioButtonQss(uncheckedColor, checkedColor));
}
