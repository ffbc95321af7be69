#ifndef KALOVAN_RUN_SUPPORT_H
#define KALOVAN_RUN_SUPPORT_H

// What the runs (of instruction lines and of group lists) and the transfers
// share: the link made ready before a run, and what is done to the tiles in
// use (those whose inUse entry is 1).

class Widget;

namespace kalovan {

// Before a run: over TCP, drops what the socket still holds; otherwise the
// serial port must be open (false, silently, when it is not) and what it
// has received is dropped.
bool prepareRunLink(Widget &w);

// Connects or cuts the sends of the in-use tiles' moves. The connection is
// made once at most, so a tile never sends its move twice.
void linkTileSends(Widget &w, bool linked);

void enableTilesInUse(Widget &w, bool enabled);

} // namespace kalovan

#endif
