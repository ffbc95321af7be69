#ifndef KALOVAN_VERSION_H
#define KALOVAN_VERSION_H

// Program version, shown in the window titles and compared by the update check.
namespace kalovan {
constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 7;
constexpr int kVersionPatch = 7;
}

#endif
