// Compiled with the scheme layer's include root: its own headers are in reach, and a block
// family's header (a layer above) is not.
#ifdef VELTAN_REACH_UP
#include "blocks/BlockFactory.h"
#else
#include "scheme/BlockFactory.h"
#endif
