// Test schemes offered from the bank's help menu, and their descriptions.
#pragma once

#include <QString>
#include <QWidget>

namespace veltan {

class Host;

// "1.sht".."20.sht" for the block codes that have a test scheme, else empty.
QString TestSchemeFor(int code);
// Shows the description of the last test scheme chosen from "Descript.dts" (or
// "Descriere.dts" in Romanian) in the tests folder.
void ShowTestSchemeDescription(QWidget* parent, const QString& testsFolder,
                               const QString& testScheme, bool romanian, Host& host);

}  // namespace veltan
