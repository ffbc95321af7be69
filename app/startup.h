#ifndef KALOVAN_STARTUP_H
#define KALOVAN_STARTUP_H

namespace kalovan {

// What the program sets up before its application object exists: the
// environment of the 3D and Quick parts, and the message handler that
// discards every diagnostic for the whole run.
void prepareProcess();

// Has the system's font configuration read on a pool thread, once per run:
// the first window's first layout measures text, and reading the
// configuration is most of that first measurement. The application waits
// for the pool before it ends.
void loadFontsMeanwhile();

} // namespace kalovan

#endif
