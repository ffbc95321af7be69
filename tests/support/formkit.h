#ifndef KALOVAN_FORMKIT_H
#define KALOVAN_FORMKIT_H

// What the tests of the generated forms share: a form set up on a fresh
// window in the language of one catalog, and the check of the two channel
// pages (start positions, offsets) that both Hardware forms carry.

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QTranslator>

class QWidget;

namespace testkit {

// A uic form set up on a fresh window, in the language of one catalog
// (":/i18n/<catalog>.qm"; English for an empty name) and, when a name is
// preset, on a window that already carries that object name. The catalog is
// installed only while the form is set up.
template <class Ui, class Window = QDialog>
class BuiltForm
{
public:
    explicit BuiltForm(const QString &catalog = QString(), const QString &presetName = QString())
    {
        if (!catalog.isEmpty())
            m_languageLoaded = m_translator.load(QStringLiteral(":/i18n/%1.qm").arg(catalog))
                               && QCoreApplication::installTranslator(&m_translator);
        if (!presetName.isEmpty())
            dialog.setObjectName(presetName);
        ui.setupUi(&dialog);
        QCoreApplication::removeTranslator(&m_translator);
    }

    // Whether the catalog asked for was loaded and installed (always true for
    // English).
    bool languageLoaded() const { return m_languageLoaded; }

    template <typename T>
    T *find(const QString &name) const
    {
        return dialog.template findChild<T *>(name);
    }

    Window dialog;
    Ui ui;

private:
    QTranslator m_translator;
    bool m_languageLoaded = true;
};

// The data of a test that checks both channel pages: a column "page" with
// the pages' object names, "tab_servo_initial" (start positions) and
// "tab_servo_deviation" (offsets).
void addChannelPageRows();

// Checks one 32-channel page of a Hardware form: an 11 x 8 grid with column
// stretches 1,3,1,1,3,1,1,3; channel n in row (n - 1) div 3, its caption
// ("Servo n") in column 3k and its value widget in column 3k + 1,
// k = (n - 1) mod 3, the All pair ("All Servo") where a channel 33 would be;
// a start-position spin box 500..2500 at 1500 (Servo_spinBox_n, captions
// label_Sn and label_All) or an offset field "0" without a validator
// (lineEdit_Sn, captions label_Servon and label_Servoall); a horizontal
// 40 x 20 expanding spacer in columns 2 and 5 of every row. Fails the running
// test on the first difference.
void checkChannelPage(const QWidget *form, const QString &page);

} // namespace testkit

#endif
