#include "platform/Canvas.h"

namespace veltan {

Color SchemePaletteColor(int index) {
  // Sixteen colours that read well on the white scheme background.
  static constexpr Color kPalette[16] = {0x000000, 0x0000C0, 0x008000, 0x008080, 0xC00000, 0x800080,
                                         0x806000, 0x006060, 0x606060, 0x4040FF, 0x00A000, 0x00A0A0,
                                         0xFF4040, 0xC040C0, 0xA0A000, 0x303030};
  return kPalette[index & 15];
}

}  // namespace veltan
