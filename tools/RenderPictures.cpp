// Renders every element picture and both banks to PNG files: render-pictures OUTPUT_DIR.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/QtCanvas.h"
#include "shell/SchemePainter.h"

using namespace veltan;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Without an argument the pictures go to the current directory; arguments after the first are
  // ignored.
  const QString dir = argc > 1 ? argv[1] : ".";
  {
    // All codes, eight to a row, in the three styles.
    QImage sheet(8 * 80, 20 * 48 * 3, QImage::Format_RGB32);
    // Each style gets a block of 20 rows of 48 px, which is room for 160 codes, eight per 80-px
    // column, so the 147 codes need 19 rows.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QtCanvas canvas(painter);
    const ElementStyle styles[] = {ElementStyle::Normal, ElementStyle::Marked, ElementStyle::Error};
    for (int s = 0; s < 3; ++s)
      for (int code = 1; code <= 147; ++code) {
        const int i = code - 1;
        // Code 9 in the first style gives i = 8, x = 8 and y = 1·48 + 8 = 56, so its number is
        // drawn at (2, 48).
        const int x = (i % 8) * 80 + 8, y = s * 20 * 48 + (i / 8) * 48 + 8;
        canvas.SetFont("DejaVu Sans", 6);
        canvas.SetTextColor(0x808080);
        canvas.TextOut(x - 6, y - 8, std::to_string(code));
        DrawElement(canvas, code, x + 6, y, styles[s]);
      }
    sheet.save(dir + "/elements.png");
  }
  {
    QImage bank(240, 60, QImage::Format_RGB32);
    bank.fill(Qt::white);
    QPainter painter(&bank);
    QtCanvas canvas(painter);
    DrawSmallBank(canvas, 5);
    bank.save(dir + "/small-bank.png");
  }
  {
    // The height grows with kBigBankRows at 40 px per row plus 20 px.
    QImage bank(225, kBigBankRows * 40 + 20, QImage::Format_RGB32);
    bank.fill(Qt::white);
    QPainter painter(&bank);
    QtCanvas canvas(painter);
    DrawBigBank(canvas, 22);
    bank.save(dir + "/big-bank.png");
  }
  return 0;
}
