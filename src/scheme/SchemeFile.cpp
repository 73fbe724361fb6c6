#include "scheme/SchemeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "scheme/AtomicFile.h"
#include "scheme/BlockFactory.h"
#include "scheme/Catalogue.h"
#include "scheme/Cp1251.h"

namespace veltan {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kTextMarker = 42;  // "*"
constexpr size_t kLargestSchemeFile = 4 << 20;
// Far more than 255 lines of 255 characters; what lies beyond is never read.
constexpr size_t kLargestDescriptionFile = 4 << 20;

// The writer stores single-cell elements and each block once, at its top-left cell.
std::uint8_t StoredCode(const Scheme& scheme, int column, int row) {
  const std::uint8_t code = scheme.Cell(column, row);
  if (IsConnector(code) || IsOneCellElement(code)) return code;
  if (IsLargeBlock(code)) {
    const BlockObject* block = scheme.BlockAt(column, row);
    if (block && block->Column == column && block->Row == row) return code;
  }
  return 0;
}

bool CellsFree(const Scheme& scheme, int column, int row, int size) {
  for (int c = column; c < column + size; ++c)
    for (int r = row; r < row + size; ++r)
      if (scheme.Cell(c, r) != 0) return false;
  return true;
}

}  // namespace

UnsupportedBlockError::UnsupportedBlockError(int blockCode)
    : SchemeFileError("block code " + std::to_string(blockCode) + " (" + BlockName(blockCode) +
                      ") is not supported yet"),
      code(blockCode) {}

std::string OpenErrorMessage(const std::string& fileName, const SchemeFileError& error) {
  if (const auto* unsupported = dynamic_cast<const UnsupportedBlockError*>(&error))
    return "Файл " + fileName + " не открыт: блок с кодом " + std::to_string(unsupported->code) +
           " (" + BlockName(unsupported->code) + ") пока не поддерживается.";
  return "Ошибка при попытке открыть файл " + fileName +
         ". Попробуйте снова. Возможно файл поврежден.";
}

void ParseSchemeBytes(const std::vector<std::uint8_t>& bytes, Scheme& scheme) {
  scheme.Clear();
  size_t pos = 0;
  // Cell records up to the terminator (or the end of the file).
  while (pos < bytes.size()) {
    const int column = bytes[pos++];
    if (column == 0) break;
    if (bytes.size() - pos < 2) throw SchemeFileError("file ends inside a cell record");
    const int row = bytes[pos++];
    const int code = bytes[pos++];
    if (code == 0) continue;
    if (code > kMaxCode)
      throw SchemeFileError("cell code " + std::to_string(code) + " at (" + std::to_string(column) +
                            ", " + std::to_string(row) + ") is not an element");
    const int size = ElementSize(code);
    if (!Scheme::InGrid(column, row) || !Scheme::InGrid(column + size - 1, row + size - 1))
      throw SchemeFileError("element at (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") lies outside the grid");
    if (!CellsFree(scheme, column, row, size))
      throw SchemeFileError("element at (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") overlaps another element");
    if (IsBlockObjectCode(code)) {
      if (!scheme.Factory().IsBuilt(code)) throw UnsupportedBlockError(code);
      if (scheme.BlockCount() >= kMaxBlocks) throw SchemeFileError("more than 255 blocks");
    }
    scheme.StoreCells(column, row, code);
    if (IsBlockObjectCode(code)) scheme.InsertBlock(column, row, static_cast<std::uint8_t>(code));
  }
  const size_t parametersBegin = pos;
  size_t parametersEnd = bytes.size();
  // The scheme text: L characters, the byte L, then "*" as the file's last byte.
  if (bytes.size() >= 2 && bytes.back() == kTextMarker) {
    const size_t length = bytes[bytes.size() - 2];
    if (bytes.size() < length + 2 || bytes.size() - length - 2 < parametersBegin)
      throw SchemeFileError("scheme text length points outside the file");
    parametersEnd = bytes.size() - length - 2;
    scheme.Text = Cp1251ToUtf8(
        std::string(bytes.begin() + parametersEnd, bytes.begin() + parametersEnd + length));
  }
  BinaryReader parameters(bytes, parametersBegin, parametersEnd);
  scheme.BlocksLeftAtDefaults = 0;
  try {
    for (const auto& block : scheme.BlockList()) {
      if (parameters.AtEnd()) {
        // Missing data leaves the remaining blocks at defaults; those that store data are
        // counted, so the reader's caller can say so.
        BinaryWriter stored;
        block->SaveToFile(stored);
        if (!stored.Bytes().empty()) ++scheme.BlocksLeftAtDefaults;
        continue;
      }
      block->LoadFromFile(parameters);
    }
  } catch (const FileReadError&) {
    throw SchemeFileError("file ends inside the parameters of a block");
  } catch (const ArithmeticOverflow&) {
    // A stored value whose derived values leave the 6-byte range (code 35's scale): no save
    // writes that, so the file is damaged.
    throw SchemeFileError("a block parameter in the file is out of range");
  }
  scheme.ErrorList.clear();
}

std::vector<std::uint8_t> SchemeBytes(const Scheme& scheme) {
  BinaryWriter out;
  // Column 0 would read as the terminator; the editor keeps elements off it.
  for (int column = 1; column < kGridSize; ++column)
    for (int row = 0; row < kGridSize; ++row)
      if (const std::uint8_t code = StoredCode(scheme, column, row)) {
        out.WriteByte(static_cast<std::uint8_t>(column));
        out.WriteByte(static_cast<std::uint8_t>(row));
        out.WriteByte(code);
      }
  out.WriteByte(0);
  for (const auto& block : scheme.BlockList()) block->SaveToFile(out);
  std::string text = Utf8ToCp1251(scheme.Text);
  if (text.size() > 255) text.resize(255);
  for (char c : text) out.WriteByte(static_cast<std::uint8_t>(c));
  out.WriteByte(static_cast<std::uint8_t>(text.size()));
  out.WriteByte(kTextMarker);
  return out.Bytes();
}

std::string DescriptionPath(const std::string& schemePath) {
  return std::filesystem::path(schemePath).replace_extension(".sdf").string();
}

std::vector<std::uint8_t> ReadSchemeBytes(const std::string& path) {
  auto bytes = ReadWholeFile(path, kLargestSchemeFile);
  if (!bytes) throw SchemeFileError("cannot read " + path);
  return std::move(*bytes);
}

namespace {

// The file a name leads to after its links; the name itself when that cannot be told.
std::string LinkedFile(const std::string& path) {
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  return error ? path : real.string();
}

}  // namespace

std::unique_ptr<Scheme> ReadSchemeFile(const std::string& path, const BlockFactory& factory) {
  const auto bytes = ReadSchemeBytes(path);
  auto scheme = std::make_unique<Scheme>(factory);
  ParseSchemeBytes(bytes, *scheme);
  // Descriptions lie beside the scheme's own file, where saves put them; a linked scheme whose
  // file has none takes those beside the link.
  const std::string real = LinkedFile(path);
  std::string sdf = DescriptionPath(real);
  if (real != path && !fs::exists(sdf)) sdf = DescriptionPath(path);
  // Descriptions are optional: a missing or unreadable ".sdf" leaves them empty, and a scheme
  // can never be its own description file.
  const auto text =
      SameFile(sdf, path) ? std::nullopt : ReadFileStart(sdf, kLargestDescriptionFile);
  if (text) {
    std::istringstream descriptions(std::string(text->begin(), text->end()));
    std::string line;
    for (int k = 0; k < kMaxBlocks && std::getline(descriptions, line); ++k) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 255) line.resize(255);
      scheme->Descriptions[k] = Cp1251ToUtf8(line);
    }
  }
  scheme->FileName = path;
  return scheme;
}

void WriteSchemeFile(const Scheme& scheme, const std::string& path) {
  // Through a link, the scheme and its descriptions both go beside the file it leads to.
  const std::string target = OutputTarget(path);
  const std::string sdf = DescriptionPath(target);
  // A scheme named like its description file would be overwritten by the descriptions or
  // deleted as a stale description file right after it was written.
  if (SameFile(sdf, target))
    throw std::runtime_error("cannot save " + path + ": the scheme file would be its own " +
                             "description file " + sdf + "; choose another name");
  const bool anyDescription = std::any_of(scheme.Descriptions.begin(), scheme.Descriptions.end(),
                                          [](const std::string& d) { return !d.empty(); });
  // A description link that may not be followed stops the save before anything is written.
  const std::string sdfTarget = anyDescription ? OutputTarget(sdf) : sdf;
  // The scheme first, then its descriptions, each replaced whole: a save that fails on the way
  // leaves at worst the new scheme with its previous descriptions, never a scheme without them.
  WriteFileAtomically(target, SchemeBytes(scheme));
  if (anyDescription) {
    std::string text;
    for (const auto& d : scheme.Descriptions) text += Utf8ToCp1251(d) + "\r\n";
    WriteFileAtomically(sdfTarget, text);
  } else {
    // Only a save that succeeded makes an old ".sdf" stale; only a file (or a link) is taken.
    struct stat status;
    if (::lstat(sdf.c_str(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
      ::unlink(sdf.c_str());
    // One that earlier saves left beside the link would otherwise be read in their place; it
    // goes when it is the user's own file.
    const std::string besideLink = DescriptionPath(path);
    if (!SameFile(besideLink, sdf) && ::lstat(besideLink.c_str(), &status) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
      ::unlink(besideLink.c_str());
  }
}

std::vector<std::uint8_t> BlockFileBytes(const Scheme& scheme, const MarkedRegion& region) {
  BinaryWriter out;
  if (region.Empty()) return {};
  for (int column = region.MarkLeft; column <= region.MarkRight; ++column)
    for (int row = region.MarkTop; row <= region.MarkBottom; ++row) {
      out.WriteByte(static_cast<std::uint8_t>(column - region.MarkLeft + 1));
      out.WriteByte(static_cast<std::uint8_t>(row - region.MarkTop + 1));
      out.WriteByte(StoredCode(scheme, column, row));
    }
  out.WriteByte(0);
  for (const auto& block : scheme.BlockList()) block->SaveToFile(out);
  return out.Bytes();
}

void PasteBlockBytes(const std::vector<std::uint8_t>& bytes, Scheme& scheme) {
  std::vector<std::uint8_t> scratch(kGridSize * kGridSize, 0);  // [column-1][row-1]
  int columns = 0, rows = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const int column = bytes[pos++];
    if (column == 0) break;
    if (bytes.size() - pos < 2) throw SchemeFileError("file ends inside a cell record");
    const int row = bytes[pos++];
    const int code = bytes[pos++];
    if (column > kGridSize || row < 1 || row > kGridSize || code > kMaxCode)
      throw SchemeFileError("damaged cell record");
    if (IsBlockObjectCode(code) && !scheme.Factory().IsBuilt(code))
      throw UnsupportedBlockError(code);
    scratch[(column - 1) * kGridSize + row - 1] = static_cast<std::uint8_t>(code);
    columns = std::max(columns, column);
    rows = std::max(rows, row);
  }
  const int left = scheme.Cursor.column, top = scheme.Cursor.row;
  for (int c = left; c <= std::min(left + columns - 1, kGridSize - 1); ++c)
    for (int r = top; r <= std::min(top + rows - 1, kGridSize - 1); ++r)
      if (scheme.Cell(c, r) != 0) scheme.PlaceElement(c, r, 0);
  for (int i = 1; i <= columns; ++i)
    for (int j = 1; j <= rows; ++j) {
      const std::uint8_t code = scratch[(i - 1) * kGridSize + j - 1];
      const int c = left + i - 1, r = top + j - 1;
      if (code == 0 || c > GridColumns || r > GridRows) continue;
      scheme.PlaceElement(c, r, code);
    }
  scheme.Marked.MarkLeft = static_cast<std::uint8_t>(left);
  scheme.Marked.MarkTop = static_cast<std::uint8_t>(top);
  scheme.Marked.MarkRight = static_cast<std::uint8_t>(std::min(left + columns - 1, GridColumns));
  scheme.Marked.MarkBottom = static_cast<std::uint8_t>(std::min(top + rows - 1, GridRows));
}

}  // namespace veltan
