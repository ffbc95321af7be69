/*
 * Launches a new copy of the running executable through a replaceable starter function held in a
 * function-local static.
 */
#include "restart.h"

#include <QCoreApplication>
#include <QProcess>

namespace kalovan {

namespace {
InstanceStarter &starter()
{
    static InstanceStarter s;
    return s;
}
} // namespace

void setInstanceStarter(InstanceStarter s)
{
    starter() = std::move(s);
}

bool startNewInstance()
{
    const QString program = QCoreApplication::applicationFilePath();
    // A non-empty starter receives the executable path instead of a real detached process being
    // started.
    if (starter())
        return starter()(program);
    return QProcess::startDetached(program, QStringList());
}

} // namespace kalovan
