/*
 * Maps a block code to the name of its test scheme file, and shows the description of a test
 * scheme in a modal text dialog. TestSchemeFor scans a fixed table of code lists.
 * ShowTestSchemeDescription picks the description file by language, reads the section named by the
 * scheme from it, and sizes the text box from that section's Prm value.
 */
#include "shell/forms/TestSchemes.h"

#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/Host.h"
#include "shell/Configuration.h"

namespace veltan {

QString TestSchemeFor(int code) {
  struct Entry {
    std::initializer_list<int> codes;
    const char* file;
  };
  static const Entry kTable[] = {
      {{45}, "1.sht"},       {{71}, "3.sht"},     {{72}, "4.sht"},     {{38, 65, 68, 69}, "5.sht"},
      {{85, 86}, "6.sht"},   {{87, 88}, "7.sht"}, {{89, 90}, "8.sht"}, {{84, 106, 111}, "9.sht"},
      {{91}, "10.sht"},      {{92}, "11.sht"},    {{93}, "12.sht"},    {{94}, "13.sht"},
      {{95, 96}, "14.sht"},  {{133}, "15.sht"},   {{129}, "17.sht"},   {{132}, "18.sht"},
      {{100, 101}, "20.sht"}};
  // A linear scan in which the first entry listing the code wins, so 106 gives "9.sht"; a code
  // found in no entry gives an empty string.
  for (const auto& entry : kTable)
    for (int c : entry.codes)
      if (c == code) return entry.file;
  return QString();
}

void ShowTestSchemeDescription(QWidget* parent, const QString& testsFolder,
                               const QString& testScheme, bool romanian, Host& host) {
  const QString file = romanian ? "Descriere.dts" : "Descript.dts";
  const QString path = testsFolder + "/" + file;
  // A missing file is reported through the host in the chosen language, and no dialog opens.
  if (!QFileInfo::exists(path)) {
    host.ShowError(romanian ? "Fisierul \"Descriere.dts\" nu se gaseste !"
                            : "Файл \"Descript.dts\" не найден !");
    return;
  }
  const IniFile ini = IniFile::Load(path.toStdString());
  const std::string section = testScheme.toStdString();
  const QString heading = QString::fromStdString(ini.Get(section, "TF1", "Empty"));
  const QString text = QString::fromStdString(ini.Get(section, "TF", "Empty"));
  // A Prm that does not read as an integer becomes 0 through toInt, and the clamp below then gives
  // the smallest height.
  const int prm = QString::fromStdString(ini.Get(section, "Prm", "100")).toInt();
  QDialog hint(parent);
  hint.setGeometry(110, 80, 600, 400);
  auto* browser = new QTextBrowser;
  browser->setPlainText(heading + " " + text);
  // The height is Prm × 1.7 − 25, kept within 40..390: Prm 100 gives 145, Prm 0 gives 40 and Prm
  // 300 gives 390.
  browser->setFixedHeight(std::clamp(static_cast<int>(prm * 1.7 - 25), 40, 390));
  // Giving the layout the dialog as its parent puts the browser under the dialog, so both go when
  // the dialog leaves scope after exec.
  auto* layout = new QVBoxLayout(&hint);
  layout->addWidget(browser);
  hint.exec();
}

}  // namespace veltan
