// The main window driven like a person would: keys, clicks, dialogs answered as they appear.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "blocks/RecordingBlocks.h"
#include "forms/ViewerTestSupport.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/Folders.h"
#include "scheme/SchemeFile.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"

using namespace veltan;
using veltan::testing::Screenshot;

namespace {

// Answers modal windows as they open: message boxes are recorded and closed, parameter dialogs
// get the queued texts (or are accepted as shown).
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start(20);
  }
  QStringList messages;
  QList<QStringList> answers;
  int viewings = 0;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->accept();
      box->done(QMessageBox::Ok);
      return;
    }
    if (auto* viewer = qobject_cast<TFormGraphPg*>(modal)) {
      if (viewer->IsViewing()) {
        ++viewings;
        QTest::keyClick(viewer, Qt::Key_Escape);
      }
      return;
    }
    if (auto* dialog = qobject_cast<TGMenu21Form*>(modal)) {
      if (!answers.isEmpty()) {
        const QStringList texts = answers.takeFirst();
        for (int i = 0; i < texts.size(); ++i) dialog->Edit(i)->setText(texts[i]);
      }
      dialog->accept();
    }
  }
  QTimer timer_;
};

void Keys(QWidget* target, Qt::Key key, int times = 1,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (int i = 0; i < times; ++i) QTest::keyClick(target, key, modifiers);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  std::unique_ptr<TFormMain> window_;
  std::unique_ptr<ModalAnswerer> answerer_;

  SchemeView* View() { return &window_->schemeView(); }
  Scheme& CurrentScheme() { return window_->bench().scheme(); }

  // Rows first, then columns, then one step left and back: the last key is Right, so a line
  // drawn from here starts straight (the joining tables look at the previous key).
  void MoveCursorTo(int column, int row) {
    auto& cursor = CurrentScheme().Cursor;
    while (cursor.row < row) Keys(View(), Qt::Key_Down);
    while (cursor.row > row) Keys(View(), Qt::Key_Up);
    while (cursor.column > column - 1) Keys(View(), Qt::Key_Left);
    while (cursor.column < column) Keys(View(), Qt::Key_Right);
  }

  // Picks a block in the big bank with the mouse, then places it with Enter.
  void PlaceFromBank(int code, int column, int row) {
    auto* bank = window_->findChildren<BankView*>().last();
    const int index = code - 22;
    const QPoint icon((index % 3) * 70 + 40, (index / 3) * 40 + 30);
    qobject_cast<QScrollArea*>(bank->parentWidget()->parentWidget())
        ->ensureVisible(icon.x(), icon.y());
    QTest::mouseClick(bank, Qt::LeftButton, Qt::NoModifier, icon);
    QCOMPARE(int(window_->editor().HeldElement), code);
    MoveCursorTo(column, row);
    Keys(View(), Qt::Key_Return);
    QCOMPARE(int(CurrentScheme().Cell(column, row)), code);
  }

  void PlaceSingleCell(int code, int column, int row) {
    window_->editor().PickFromBank(static_cast<std::uint8_t>(code));
    MoveCursorTo(column, row);
    Keys(View(), Qt::Key_Return);
  }

  // A step into a subtracting element, an aperiodic link and a recorder, with the output fed
  // back to the minus input from below; every line drawn with Shift and the cursor keys.
  void DrawClosedLoop() {
    PlaceFromBank(33, 2, 5);
    PlaceSingleCell(18, 8, 6);
    PlaceFromBank(22, 12, 5);
    PlaceFromBank(62, 18, 5);
    MoveCursorTo(5, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);
    MoveCursorTo(9, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);
    MoveCursorTo(15, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);
    MoveCursorTo(15, 6);
    Keys(View(), Qt::Key_Down, 2, Qt::ShiftModifier);
    Keys(View(), Qt::Key_Left, 7, Qt::ShiftModifier);
    Keys(View(), Qt::Key_Up, 2, Qt::ShiftModifier);
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    QFile::remove(folder_.filePath("VELTAN.INI"));
    window_ = std::make_unique<TFormMain>(folder_.path());
    window_->resize(1280, 800);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    answerer_ = std::make_unique<ModalAnswerer>();
    View()->setFocus();
  }

  void cleanup() {
    window_->editor().Saved = true;
    window_->close();
    window_.reset();
    answerer_.reset();
  }

  void drawsRunsAndSolvesAClosedLoop() {
    DrawClosedLoop();
    Scheme& scheme = CurrentScheme();
    QCOMPARE(int(scheme.Cell(7, 6)), 1);    // automatic arrow into the subtracting element
    QCOMPARE(int(scheme.Cell(15, 6)), 13);  // the branch point
    QCOMPARE(int(scheme.Cell(15, 8)), 7);
    QCOMPARE(int(scheme.Cell(8, 8)), 8);
    QCOMPARE(int(scheme.Cell(8, 7)), 3);  // arrow up: the minus input
    Screenshot(window_.get(), "main-window-drawn");

    answerer_->answers << QStringList{"0.01", "5"};
    window_->actions().Solve1->trigger();
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
    auto* recorder = dynamic_cast<TimeCharacteristics*>(scheme.Block(4));
    QVERIFY(recorder);
    const auto& values = recorder->Values(0);

    // K = 1, T = 1 with unity feedback: y -> 1/2, with time constant 1/2.
    QVERIFY(std::fabs(values[499].ToDouble() - 0.5) < 1e-3);
    QVERIFY(values[20].ToDouble() > 0.15 && values[20].ToDouble() < 0.45);
    Screenshot(window_.get(), "main-window-solved");

    // Enter on the recorder in the Run regime shows its curves in the graph viewer.
    MoveCursorTo(19, 6);
    Keys(View(), Qt::Key_Return);
    QCOMPARE(answerer_->viewings, 1);
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
  }

  void compileErrorMarksTheFaultyCells() {
    PlaceFromBank(33, 2, 5);
    MoveCursorTo(5, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);  // a line that ends in nothing
    window_->actions().Run2->trigger();
    QCOMPARE(answerer_->messages.value(0), QString::fromUtf8(" Внимание! Ошибка в схеме "));
    QCOMPARE(window_->bench().ModeWord, Regime::Edit);
    const auto& errors = CurrentScheme().ErrorList;
    QVERIFY(!errors.empty());
    const QImage& image = View()->Image();
    const GridCell cell = errors.front();
    bool red = false;
    for (int x = cell.column * CellWidth; x < cell.column * CellWidth + CellWidth; ++x)
      for (int y = cell.row * CellHeight; y < cell.row * CellHeight + CellHeight; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) red = true;
      }
    QVERIFY2(red, "the faulty cell is drawn in the error colour");
  }

  void undoAndRedoAcrossTenEdits() {
    std::vector<std::vector<std::uint8_t>> states{SchemeBytes(CurrentScheme())};
    for (int i = 0; i < 10; ++i) {
      PlaceSingleCell(17, 2 + 3 * i, 2);
      states.push_back(SchemeBytes(CurrentScheme()));
    }
    // Nine levels: the nine states before the last edit come back, newest first.
    for (int i = 9; i >= 1; --i) {
      window_->actions().Undo1->trigger();
      QVERIFY(SchemeBytes(CurrentScheme()) == states[i]);
    }
    QVERIFY(!window_->actions().Undo1->isEnabled());
    for (int i = 2; i <= 10; ++i) {
      window_->actions().Redo1->trigger();
      QVERIFY(SchemeBytes(CurrentScheme()) == states[i]);
    }
    QVERIFY(!window_->actions().Redo1->isEnabled());
  }

  void undoSnapshotsStayInThisInstancesOwnFolder() {
    // Another window of the program has a folder of its own beside this one.
    const QString folder = QString::fromStdString(window_->undo().Folder());
    const QString shared = QString::fromStdString(PrivateTempFolder());
    QVERIFY(folder != shared);
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(shared).absoluteFilePath());
    QVERIFY(QFileInfo(folder).fileName().startsWith(
        QString("run-%1-").arg(QCoreApplication::applicationPid())));
  }

  void commandLineOpenOfADamagedFileNamesTheFile() {
    const QString path = folder_.filePath("damaged.shm");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x04\x04\x1E\x04\x04\x1E\x00", 7));  // two blocks in one place
    file.close();
    window_->OpenFromCommandLine({path});
    QCOMPARE(answerer_->messages.value(0),
             QString::fromUtf8("Ошибка при попытке открыть файл ") + path +
                 QString::fromUtf8(". Попробуйте снова. Возможно файл поврежден."));
    QCOMPARE(window_->bench().ModeWord, Regime::Edit);
  }

  void saveAndOpenRoundTrip() {
    DrawClosedLoop();
    const auto drawn = SchemeBytes(CurrentScheme());
    const QString path = folder_.filePath("loop.shm");
    QVERIFY(window_->SaveTo(path));
    window_->actions().New1->trigger();
    QCOMPARE(CurrentScheme().BlockCount(), 0);
    QVERIFY(window_->OpenScheme(path));
    QVERIFY(SchemeBytes(CurrentScheme()) == drawn);
    QVERIFY(window_->windowTitle().endsWith("loop.shm"));
    // A test scheme is never saved under its own name.
    QVERIFY(QFile::copy(path, folder_.filePath("1.sht")));
    QVERIFY(window_->OpenScheme(folder_.filePath("1.sht")));
    QVERIFY(!window_->Save1Click());
    QVERIFY(answerer_->messages.last().startsWith(QString::fromUtf8("Это тестовая схема")));
  }

  void parameterTableEditsTheThirdParameter() {
    PlaceFromBank(22, 3, 3);
    window_->ParametrsClick();
    TGridForm& table = window_->parameterTable();
    QTableWidget* grid = table.Grid();
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(2, 2)->text(), QString("Nu"));
    grid->item(2, 3)->setText("0.25");
    const auto& parameters = CurrentScheme().Block(1)->Parameters();
    QCOMPARE(parameters[2].value.ToDouble(), 0.25);
    QCOMPARE(parameters[0].value.ToDouble(), 1.0);
    QCOMPARE(parameters[1].value.ToDouble(), 1.0);
    QVERIFY(answerer_->messages.isEmpty());  // no dialog appeared
    Screenshot(&table, "parameter-table");
  }

  void languageSwitchChangesCaptionsAndBlockNames() {
    PlaceFromBank(22, 3, 3);
    window_->ParametrsClick();
    QCOMPARE(window_->actions().New1->text(), QString("&New"));
    window_->SwitchLanguage(Language::Russian);
    QCOMPARE(window_->actions().New1->text(), QString::fromUtf8("&Новый"));
    QCOMPARE(window_->parameterTable().Grid()->item(0, 1)->text(),
             QString::fromUtf8("Апериодическое звено"));
    Screenshot(window_.get(), "main-window-russian");
    window_->SwitchLanguage(Language::Romanian);
    QCOMPARE(window_->actions().New1->text(), QString::fromUtf8("&Nou"));
    QCOMPARE(window_->parameterTable().Grid()->item(0, 1)->text(), QString("Element aperiodic"));
    window_->SwitchLanguage(Language::English);
    QCOMPARE(window_->actions().Solve1->text(), QString("&Solve"));
  }

  void runTimePanelChangesParametersWithItsScrollBars() {
    PlaceFromBank(30, 3, 3);  // amplifier: one parameter
    PlaceFromBank(22, 9, 3);  // aperiodic link: K, T, Nu
    CurrentScheme().Block(2)->Parameters()[0].value = 2;
    window_->RefillBlockList();
    window_->buttons().realt->trigger();
    RunTimePanel& panel = window_->runTimePanel();
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.ListBox1->count(), 2);
    panel.ListBox1->setCurrentRow(0);
    QVERIFY(panel.ScrollBars[0]->isEnabled());
    QVERIFY(!panel.ScrollBars[1]->isEnabled());
    QCOMPARE(panel.Captions[1]->text(), QString::fromUtf8("Пусто"));
    panel.ListBox1->setCurrentRow(1);
    QCOMPARE(panel.Captions[2]->text(), QString("Nu"));
    panel.ScrollBars[0]->setValue(25);  // base 2 at position 25 gives 1.5
    QCOMPARE(CurrentScheme().Block(2)->Parameters()[0].value.ToDouble(), 1.5);
    panel.ListEditor->item(1, 1)->setText("0.25");
    QCOMPARE(CurrentScheme().Block(2)->Parameters()[1].value.ToDouble(), 0.25);
    QVERIFY(answerer_->messages.isEmpty());
    Screenshot(window_.get(), "run-time-panel");
    window_->buttons().realt->trigger();
    QVERIFY(!panel.isVisible());
  }

  void settingsFileIsWrittenOnClose() {
    window_.reset();
    const QString ini = folder_.filePath("VELTAN.INI");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Path]\r\nSchemes=" + folder_.path().toUtf8() + "\r\n");
    file.close();
    window_ = std::make_unique<TFormMain>(folder_.path());
    window_->show();
    // No Language section: all three default to true and Romanian, applied last, wins.
    QCOMPARE(window_->language(), Language::Romanian);
    window_->SwitchLanguage(Language::Russian);
    window_->close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).toLower();
    QVERIFY2(text.contains("rus=true") || text.contains("rus=1"), qPrintable(text));
    QVERIFY(text.contains("eng=false") || text.contains("eng=0"));
    QVERIFY(text.contains("rom=false") || text.contains("rom=0"));
    QVERIFY(text.contains("points="));
  }

  void parameterDialogKeepsTheFocusOnANonNumber() {
    TGMenu21Form& dialog = window_->host().ParameterForm();
    std::vector<PromptRow> rows(2);
    rows[0] = {"K", "1.0", false, true};
    rows[1] = {"T", "2.0", false, true};
    QString typed;
    bool focusKept = false;
    answerer_.reset();  // this test answers the dialog itself
    QTimer::singleShot(50, [&] {
      // The first field opens selected; "x" is discarded by the key filter.
      QTest::keyClicks(dialog.Edit(0), "x2pi");
      typed = dialog.Edit(0)->text();
      dialog.Edit(0)->setText("1.-");
      dialog.Edit(1)->setFocus();
      QApplication::processEvents();
      QTest::qWait(20);
      focusKept = dialog.Edit(0)->hasFocus();
      dialog.Edit(0)->setText("2pi");
      Screenshot(&dialog, "parameter-dialog");
      dialog.accept();
    });
    QVERIFY(dialog.Prompt("Input Parameters:", rows));
    QCOMPARE(typed, QString("2pi"));
    QVERIFY2(focusKept, "the focus returns to a field that holds no number");
    QCOMPARE(QString::fromStdString(rows[0].text), QString("2pi"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
