// info and resave: a scheme's blocks and parameters, and the scheme written back.
#include <iostream>

#include "app/cli/Cli.h"
#include "scheme/Catalogue.h"
#include "shell/Configuration.h"

namespace veltan::cli {

// Prints one line per block, "NUMBER CODE COLUMN ROW NAME", each followed by its parameters as "
// NAME = VALUE".
int Info(const Arguments& args, ScriptedHost& host) {
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  const ParameterTable table = bench->FillParameterTable();
  // Without a language option, block names are the Russian ones.
  const BlockNameLanguage names =
      args.language ? BlockNameLanguageOf(*args.language) : BlockNameLanguage::Russian;
  // One cursor walks the parameter table alongside the block list, so rows are read in block order
  // and never revisited.
  size_t row = 0;
  for (const auto& block : bench->scheme().BlockList()) {
    std::cout << int(block->Number) << ' ' << int(block->Code) << ' ' << int(block->Column) << ' '
              << int(block->Row) << ' ' << BlockName(block->Code, names) << '\n';
    // A row carrying this block's number opens its parameters, and the rows after it with an empty
    // number belong to the same block; a block with no such row prints none.
    if (row < table.rows.size() && table.rows[row].number == std::to_string(block->Number)) {
      do {
        std::cout << "  " << table.rows[row].parameter << " = "
                  << Number(table.rows[row].exactValue) << '\n';
        ++row;
      } while (row < table.rows.size() && table.rows[row].number.empty());
    }
  }
  return kOk;
}

// Writes the opened scheme to the second positional path.
int Resave(const Arguments& args, ScriptedHost& host) {
  auto bench = OpenBench(host, args.positional[0]);
  if (!bench) return kReportedError;
  bench->SaveScheme(args.positional[1]);
  return Status(host);
}

}  // namespace veltan::cli
