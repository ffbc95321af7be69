#ifndef KALOVAN_STARTUP_H
#define KALOVAN_STARTUP_H

namespace kalovan {

// What the program sets up before its application object exists: the
// environment of the 3D and Quick parts, and the message handler that
// discards every diagnostic for the whole run.
void prepareProcess();

} // namespace kalovan

#endif
