#ifndef KALOVAN_TILE_LINKS_H
#define KALOVAN_TILE_LINKS_H

// What the runs and the transfers do to the tiles in use (those whose inUse
// entry is 1): cut or restore the sends of their moves, disable or enable them.

class Widget;

namespace kalovan {

// Connects or cuts the sends of the in-use tiles' moves. The connection is
// made once at most, so a tile never sends its move twice.
void linkTileSends(Widget &w, bool linked);

void enableTilesInUse(Widget &w, bool enabled);

} // namespace kalovan

#endif
