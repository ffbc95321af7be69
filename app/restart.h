#ifndef KALOVAN_RESTART_H
#define KALOVAN_RESTART_H

#include <functional>

#include <QString>

namespace kalovan {

// Starts a detached new instance of the program's own executable with no
// arguments. Returns whether the process could be started.
bool startNewInstance();

// Tests replace the starter so that no copy of the test binary is launched;
// an empty function restores the real one.
using InstanceStarter = std::function<bool(const QString &program)>;
void setInstanceStarter(InstanceStarter starter);

} // namespace kalovan

#endif
