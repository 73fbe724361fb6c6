/*
 * Maps a cell code to its name in one of three interface languages, its input family and its help
 * anchor. Code 0 and the connector codes take their names from fixed tables indexed by code; block
 * codes take all three from their BlockDescriptor, and a code with neither gets an empty name, the
 * Single family or an empty anchor.
 */
#include "scheme/Catalogue.h"

#include <array>

#include "scheme/BlockFactory.h"

namespace veltan {

namespace {

// Codes 1..16: arrows and line pieces of the small bank. The names of the up and down arrows
// begin with a Latin C ("Cтрелка"): schemes and help pages name them so.
const char* const kElementNamesRussian[17] = {"",
                                              "Стрелка вправо",
                                              "Стрелка влево",
                                              "Cтрелка вверх",
                                              "Cтрелка вниз",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              "Элемент соединения",
                                              ""};
// Indexed by code like the Russian table: entry 0 and entry 16 are empty, so those codes have no
// name.
const char* const kElementNamesRomanian[17] = {"",
                                               "Sageata dreapta",
                                               "Sageata stinga",
                                               "Sageata sus",
                                               "Sageata jos",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               "Element de legatura",
                                               ""};

const char* const kElementNamesEnglish[17] = {"",
                                              "Arrow right",
                                              "Arrow left",
                                              "Arrow up",
                                              "Arrow down",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              "Connecting line",
                                              ""};

}  // namespace

// The tables hold codes 0..16, so only codes in that range may take the first branch.
std::string BlockName(int code, BlockNameLanguage language) {
  if (code == 0 || IsConnector(code)) {
    switch (language) {
      case BlockNameLanguage::English:
        return kElementNamesEnglish[code];
      case BlockNameLanguage::Romanian:
        return kElementNamesRomanian[code];
      // Russian shares the default branch, so any other language value gets the Russian name.
      default:
        return kElementNamesRussian[code];
    }
  }
  const BlockDescriptor* block = DescribeBlock(code);
  if (!block) return "";
  switch (language) {
    case BlockNameLanguage::English:
      return block->english;
    case BlockNameLanguage::Romanian:
      return block->romanian;
    default:
      return block->russian;
  }
}

InputFamily InputFamilyOf(int code) {
  const BlockDescriptor* block = DescribeBlock(code);
  // An unknown code gets Single, so LinkInputs still wires at most one input for it.
  return block ? block->family : InputFamily::Single;
}

std::string BlockHelpAnchor(int code) {
  if (const BlockDescriptor* block = DescribeBlock(code)) return block->helpAnchor;
  // Below the first block code the anchor is built from the number, code 5 giving "code5"; a
  // negative code or an undescribed block code gets "".
  return code >= 0 && code < kFirstBlockCode ? "code" + std::to_string(code) : "";
}

}  // namespace veltan
