// Printing: the preview window's page and object, and real prints of a graph and of a scheme
// into PDF files.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cmath>

#include "forms/ViewerTestSupport.h"
#include "graphs/forms/GraphViewerParts.h"
#include "platform/Folders.h"
#include "scheme/Scheme.h"
#include "shell/forms/SchemePrint.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"
#include "shell/forms/TPrePrnForm.h"

using namespace veltan;
using namespace veltan::testing;

namespace {

// Sends a print into `path`: the PDF file dialog where no printer is installed, otherwise the
// print dialog switched to that file.
std::function<void(QWidget*)> PrintTo(const QString& path) {
  return [path](QWidget* modal) {
    if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(path);
      dialog->done(QDialog::Accepted);
      return;
    }
    ChooseFile(path)(modal);
  };
}

void ExpectPdf(const QString& path) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
  QCOMPARE(file.read(4), QByteArray("%PDF"));
  QVERIFY2(file.size() > 3000, qPrintable(QString::number(file.size())));
}

// A picture with something in every part, so placing and scaling show.
QImage Sample(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.drawLine(0, 0, width - 1, height - 1);
  return image;
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  std::unique_ptr<ModalAnswerer> answerer_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TFormMain> window_;

  QString File(const QString& name) const { return QDir(folder_.path()).filePath(name); }

  TFormMain& MainWindow() {
    if (!window_) {
      QFile::remove(File("VELTAN.INI"));
      window_ = std::make_unique<TFormMain>(folder_.path());
      window_->resize(1100, 700);
      window_->show();
    }
    return *window_;
  }

  // Two blocks joined by a line, and a recorder further down.
  void DrawScheme() {
    Scheme& scheme = MainWindow().bench().scheme();
    QCOMPARE(scheme.PlaceElement(3, 4, 33), PlaceResult::Placed);
    for (int column = 6; column <= 9; ++column) scheme.PlaceElement(column, 5, 5);
    scheme.PlaceElement(10, 5, 1);
    QCOMPARE(scheme.PlaceElement(11, 4, 22), PlaceResult::Placed);
    QCOMPARE(scheme.PlaceElement(20, 12, 62), PlaceResult::Placed);
    MainWindow().RedrawAll();
  }

  SchemePrint& Print() {
    auto* print = MainWindow().findChild<SchemePrint*>("SchemePrint");
    Q_ASSERT(print);
    return *print;
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    answerer_ = std::make_unique<ModalAnswerer>();
    printer_ = NewPrinter();
  }

  void cleanup() {
    if (window_) {
      window_->editor().Saved = true;
      window_->close();
      window_.reset();
    }
    answerer_.reset();
  }

  void previewPageZoomIsClamped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("zoom");
    QTest::newRow("above 150") << "500" << 150.0;
    QTest::newRow("with percent") << "75%" << 75.0;
    QTest::newRow("zero") << "0" << 10.0;
    QTest::newRow("below 10") << "5" << 10.0;
    QTest::newRow("letters are not typed") << "x4y0" << 40.0;
  }

  void previewPageZoomIsClamped() {
    QFETCH(QString, typed);
    QFETCH(double, zoom);
    TPrePrnForm preview(*printer_);
    preview.SetPicture(Sample(200, 100));
    preview.show();
    QLineEdit* edit = preview.PageZoomBox()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(preview.PageZoom(), zoom);
    QCOMPARE(preview.PageZoomBox()->currentText(), QString("%1%").arg(zoom));
    const QSizeF page = preview.PageSize() * (zoom / 100);
    QCOMPARE(preview.Page()->size(), page.toSize());
  }

  void previewPlacesAndScalesTheObject() {
    TPrePrnForm preview(*printer_);
    preview.SetPicture(Sample(400, 200));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.ObjectPosition(), QPointF(2, 2));

    // "Page Width": the page fills the visible width less the margins.
    preview.PageZoomBox()->setCurrentIndex(6);
    emit preview.PageZoomBox()->activated(6);
    auto* area = preview.findChild<QScrollArea*>("PageArea");
    QVERIFY(std::abs(preview.Page()->width() - (area->viewport()->width() - 40)) <= 1);
    // and keeps filling it when the window grows.
    preview.resize(preview.width() + 200, preview.height());
    QApplication::processEvents();
    QVERIFY(std::abs(preview.Page()->width() - (area->viewport()->width() - 40)) <= 1);

    // Dragging at 50 %: the page moves half as far as the object.
    preview.ApplyPageZoom("50");
    const QPointF corner = preview.Page()->ObjectRect().topLeft();
    Drag(preview.Page(), (corner + QPointF(10, 10)).toPoint(),
         (corner + QPointF(60, 35)).toPoint());
    QCOMPARE(preview.ObjectPosition(), QPointF(102, 52));
    // Never off the page.
    Drag(preview.Page(), (preview.Page()->ObjectRect().topLeft() + QPointF(5, 5)).toPoint(),
         QPoint(-400, -400));
    QCOMPARE(preview.ObjectPosition(), QPointF(0, 0));

    // The object zoom rescales the picture from the original, not from the last zoom.
    preview.ApplyObjectZoom("50%");
    QCOMPARE(preview.Picture().size(), QSize(200, 100));
    preview.ApplyObjectZoom("150");
    QCOMPARE(preview.Picture().size(), QSize(600, 300));
    QCOMPARE(preview.ObjectZoomBox()->currentText(), QString("150%"));

    // Copy and paste through the clipboard.
    preview.CopyClick();
    preview.SetPicture(Sample(10, 10));
    preview.PasteClick();
    QCOMPARE(preview.Picture().size(), QSize(600, 300));
    const QString saved = preview.SavePictureForEditor();
    QVERIFY(saved.startsWith(QString::fromStdString(PrivateTempFolder())));
    QCOMPARE(QImage(saved).size(), QSize(600, 300));
  }

  void graphPrintsToPdf() {
    TFormGraphPg viewer;
    viewer.SetPrinter(printer_.get());
    GraphRequest request;
    GraphCurve curve{"Number:1", {}, {}};
    for (int i = 0; i <= 500; ++i) {
      curve.x.push_back(i * 0.02);
      curve.y.push_back(1 - std::exp(-i * 0.02) * std::cos(i * 0.06));
    }
    request.curves = {curve};
    const QString pdf = File("graph.pdf");
    const ViewingResult result =
        RunViewing(viewer, request,
                   {
                       [&] {
                         viewer.TitlePad().SetText("Step response of the loop");
                         answerer_->answers << PrintTo(pdf);
                         viewer.MenuAction("Print1")->trigger();
                         ExpectPdf(pdf);
                         // The preview shows the same page.
                         answerer_->answers << [&](QWidget* modal) {
                           auto* preview = qobject_cast<TPrePrnForm*>(modal);
                           QVERIFY(preview);
                           QCOMPARE(preview->Picture().width(), viewer.model().PictureWidth());
                           QVERIFY(preview->Picture().height() > viewer.model().PictureHeight());
                           preview->ApplyPageZoom("100");
                           preview->SetObjectPosition(QPointF(40, 40));
                           Screenshot(preview, "graph-print-preview");
                           preview->accept();
                         };
                         viewer.MenuAction("PrintPreview1")->trigger();
                         QTest::keyClick(viewer.PictureWidget(), Qt::Key_Escape);
                       },
                   });
    QVERIFY(!result.closedByDriver);
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
  }

  void schemePictureIsBlackOnWhite() {
    Scheme& scheme = MainWindow().bench().scheme();
    scheme.PlaceElement(10, 10, 22);
    MainWindow().RedrawAll();
    // Without names: the occupied cells with a cell before and room for a block after.
    MainWindow().actions().BlockNames1->setChecked(false);
    const QImage picture = Print().BuildPicture();
    QCOMPARE(picture.size(), QSize(93, 45));
    // Black ink on white paper (grey only where text is smoothed); the block starts one cell in
    // from the corner.
    int black = 0;
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        if (qGray(p) < 128) {
          ++black;
          ink |= QRect(x, y, 1, 1);
        }
      }
    QVERIFY(black > 100);
    QVERIFY2(
        ink.left() >= 21 && ink.top() >= 11 && ink.right() < 21 + 63 && ink.bottom() < 11 + 33,
        qPrintable(
            QString("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.left() <= 22 && ink.top() <= 12);
    QCOMPARE(picture.pixel(21, 20) & 0xFFFFFF, 0u);  // the frame's left side, in black

    // With names, the picture takes in the whole name under the block.
    MainWindow().actions().BlockNames1->setChecked(true);
    const QImage named = Print().BuildPicture();
    QVERIFY(named.height() > 45);
    int nameInk = 0;
    for (int y = 45; y < named.height(); ++y)
      for (int x = 0; x < named.width(); ++x) nameInk += qGray(named.pixel(x, y)) < 128;
    QVERIFY(nameInk > 20);
    // The print is drawn anew at any resolution: at three times the size the frame lies at three
    // times its place, as sharp.
    const QImage fine = RenderSource(Print().BuildSource(), 3);
    QCOMPARE(fine.size(), named.size() * 3);
    const QRect rect = SchemePrintRect(scheme, MainWindow().Options());
    const int frame = 3 * (10 * 21 - rect.left()), y = 3 * (10 * 11 + 10 - rect.top());
    for (int x : {frame, frame + 1, frame + 2}) QCOMPARE(fine.pixel(x, y) & 0xFFFFFF, 0u);
    QCOMPARE(fine.pixel(frame - 1, y) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(fine.pixel(frame + 3, y) & 0xFFFFFF, 0xFFFFFFu);
  }

  // Printing to a PDF file asks for the file every time, and a name the file dialog did not
  // check is never written over silently.
  void printingToPdfAsksForTheFileEveryTime() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed");
    DrawScheme();
    const QString first = File("first.pdf"), second = File("second.pdf");
    answerer_->answers << PrintTo(first);
    MainWindow().actions().Print1->trigger();
    answerer_->answers << PrintTo(second);
    MainWindow().actions().Print1->trigger();
    QVERIFY(answerer_->answers.isEmpty());
    ExpectPdf(first);
    ExpectPdf(second);
    // The same from the preview.
    const QString third = File("third.pdf");
    answerer_->answers << [&](QWidget* modal) {
      auto* preview = qobject_cast<TPrePrnForm*>(modal);
      QVERIFY(preview);
      answerer_->answers << PrintTo(third);
      // After this answer, so the file dialog it opens is answered too.
      QTimer::singleShot(0, preview, [preview] {
        preview->PrintClick();
        preview->accept();
      });
    };
    MainWindow().actions().PrintPreview1->trigger();
    ExpectPdf(third);
    // A name without ".pdf" that names an existing file once it is added: asked, refused, asked
    // again, cancelled.
    QFile existing(File("kept.pdf"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // (The question box is answered with neither Yes nor No: not Yes.)
    answerer_->answers << ChooseFile(File("kept"))
                       << [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
    MainWindow().actions().Print1->trigger();
    QVERIFY(answerer_->answers.isEmpty());
    QCOMPARE(answerer_->messages.size(), 1);
    QVERIFY2(answerer_->messages[0].endsWith("kept.pdf already exists. Replace it?"),
             qPrintable(answerer_->messages[0]));
    QFile kept(File("kept.pdf"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
  }

  void schemePrintsToPdfAndPreviews() {
    DrawScheme();
    answerer_->answers << [](QWidget* modal) {
      auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
      QVERIFY2(dialog, modal->metaObject()->className());
      dialog->reject();
    };
    MainWindow().actions().PrinterSetup1->trigger();
    QVERIFY(answerer_->answers.isEmpty());
    const QString pdf = File("scheme.pdf");
    answerer_->answers << PrintTo(pdf);
    MainWindow().actions().Print1->trigger();
    ExpectPdf(pdf);

    answerer_->answers << [&](QWidget* modal) {
      auto* preview = qobject_cast<TPrePrnForm*>(modal);
      QVERIFY(preview);
      const QRect area = SchemePrintRect(MainWindow().bench().scheme(), MainWindow().Options());
      QCOMPARE(preview->Picture().size(), area.size());
      preview->ApplyPageZoom("75");
      preview->SetObjectPosition(QPointF(60, 80));
      Screenshot(preview, "print-preview");
      preview->accept();
    };
    MainWindow().actions().PrintPreview1->trigger();
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
    QVERIFY(answerer_->answers.isEmpty());
  }

  void emptySchemeHasNothingToPrint() {
    const QString pdf = File("empty.pdf");
    answerer_->answers << PrintTo(pdf);
    MainWindow().actions().Print1->trigger();
    QCOMPARE(answerer_->answers.size(), 1);  // no dialog was shown
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(Print().BuildPicture().isNull());
  }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
