// A block whose model is not built yet: it links its inputs by its family and does nothing else.
#pragma once

#include "scheme/BlockObject.h"

namespace veltan {

class PendingBlock final : public BlockObject {};

}  // namespace veltan
