// The Language menu: the choice is stored and takes effect in a new instance.
#include "widget.h"

#include <QSettings>

namespace {
// The wait between storing the choice and restarting.
constexpr int kLanguageRestartDelayMs = 500;
} // namespace

void Widget::chooseLanguage(const QString &catalog)
{
    settings->setValue(QStringLiteral("Translate"), catalog);
    msleep(kLanguageRestartDelayMs);
    restart();
}

void Widget::slotTransEnglish()
{
    chooseLanguage(QString());
}

void Widget::slotTransSimpleChinese()
{
    chooseLanguage(QStringLiteral("transSimpleChinese"));
}

void Widget::slotTransTraditionalChinese()
{
    chooseLanguage(QStringLiteral("transTraditionalChinese"));
}

void Widget::slotTransFrench()
{
    chooseLanguage(QStringLiteral("transTraditionalFrench"));
}
