// The main window driven like a person would: keys, clicks, dialogs answered as they appear.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "analysis/forms/TMethodForm.h"
#include "blocks/RecordingBlocks.h"
#include "forms/ViewerTestSupport.h"
#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TFormGraphPg.h"
#include "platform/Folders.h"
#include "scheme/Parameters.h"
#include "scheme/SchemeFile.h"
#include "scheme/forms/TGMenu21Form.h"
#include "scheme/forms/TGridForm.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/SchemeView.h"
#include "shell/forms/TFormMain.h"
#include "simulation/RunSettings.h"

using namespace veltan;
using veltan::testing::Drag;
using veltan::testing::Screenshot;
using veltan::testing::SendMouse;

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
  QStringList titles;  // of the message boxes, in order
  QList<QStringList> answers;
  int viewings = 0;
  int dialogs = 0;  // parameter dialogs shown

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      titles << box->windowTitle();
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
      ++dialogs;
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
    // One box, and it says where and what.
    QCOMPARE(answerer_->messages.size(), 1);
    QVERIFY2(answerer_->messages.value(0).startsWith("Attention! Error in the scheme") &&
                 answerer_->messages.value(0).contains("a line ends in an empty cell"),
             qPrintable(answerer_->messages.value(0)));
    QCOMPARE(window_->bench().ModeWord, Regime::Edit);
    const auto& errors = CurrentScheme().ErrorList;
    QVERIFY(!errors.empty());
    // The status line says what is wrong where.
    QVERIFY2(window_->StatusText().contains("a line ends in an empty cell"),
             qPrintable(window_->StatusText()));
    const QImage image = View()->Render();
    const GridCell cell = errors.front();
    bool red = false;
    for (int x = cell.column * CellWidth; x < cell.column * CellWidth + CellWidth; ++x)
      for (int y = cell.row * CellHeight; y < cell.row * CellHeight + CellHeight; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) red = true;
      }
    QVERIFY2(red, "the faulty cell is drawn in the error colour");
  }

  // F6 in Edit on a faulty scheme: the compiler's one message, not a second about the regime.
  void solveOnAFaultySchemeSaysWhyOnce() {
    PlaceFromBank(33, 2, 5);
    MoveCursorTo(5, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);
    window_->actions().Solve1->trigger();
    QCOMPARE(answerer_->messages.size(), 1);
    QVERIFY(answerer_->messages[0].contains("a line ends in an empty cell"));
    QCOMPARE(window_->bench().ModeWord, Regime::Edit);

    // Mended, the scheme compiles and the old error leaves the status line.
    for (int column = 5; column <= 8; ++column) CurrentScheme().PlaceElement(column, 6, 0);
    window_->actions().Run2->trigger();
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
    QVERIFY2(!window_->StatusText().contains("Error"), qPrintable(window_->StatusText()));
  }

  // Blocks whose values are plain fields (random source, ramp) are listed like the others.
  void blockListHoldsEveryBlockWithParameters() {
    PlaceFromBank(35, 3, 3);
    PlaceFromBank(37, 9, 3);
    PlaceFromBank(22, 15, 3);
    PlaceSingleCell(17, 20, 4);
    window_->RefillBlockList();
    window_->buttons().realt->trigger();
    QCOMPARE(window_->runTimePanel().ListBox1->count(), 3);
    window_->buttons().realt->trigger();
  }

  void timeOfProgressMenuItemDecidesTheRunClock() {
    QVERIFY(window_->bench().settings().TimeOfProgressChecked);
    window_->actions().TimeOfProgress1->trigger();
    QVERIFY(!window_->bench().settings().TimeOfProgressChecked);
    window_->actions().TimeOfProgress1->trigger();
    QVERIFY(window_->bench().settings().TimeOfProgressChecked);
  }

  // An analysis command (and Enter on the probe in Run) opens the Methods window with W(s).
  void analysisCommandShowsTheMethodsWindow() {
    QVERIFY(window_->OpenScheme(QString(VELTAN_DATA_DIR) + "/examples/closed-loop.shm"));
    answerer_->answers << QStringList{"1"};
    window_->actions().Stability1->trigger();
    TMethodForm& methods = window_->methodForm();
    QTRY_VERIFY(methods.isVisible());
    QCOMPARE(methods.NumeratorMemo()->toPlainText(), QString("a 0 =   2.00000"));
    QCOMPARE(methods.DenominatorMemo()->toPlainText(), QString("b 0 =   3.00000\nb 1 =   0.50000"));
    QCOMPARE(methods.ListShown(), MethodList::Stability);
    QVERIFY(methods.List(MethodList::Stability)->isVisible());
    Screenshot(&methods, "methods-window");
    methods.close();
    QVERIFY(!methods.isVisible());

    MoveCursorTo(20, 3);  // the frequency-characteristics block at (19, 2)
    // The Entry of this scheme is remembered: it is not asked again, and the window shows it.
    Keys(View(), Qt::Key_Return);
    QCOMPARE(methods.EntryField()->text(), QString("1"));
    QTRY_VERIFY(methods.isVisible());
    QCOMPARE(methods.ListShown(), MethodList::Character);
    QVERIFY(answerer_->messages.isEmpty());
    methods.close();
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
    // The English interface: the open-error message in English, naming the file.
    QCOMPARE(answerer_->messages.value(0),
             "Error while opening the file " + path + ". Try again. The file may be damaged.");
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
    QVERIFY(answerer_->messages.last().startsWith("This is a test scheme: it cannot be changed."));
  }

  void parameterTableEditsTheThirdParameter() {
    PlaceFromBank(22, 3, 3);
    window_->ParametrsClick();
    TGridForm& table = window_->parameterTable();
    QTableWidget* grid = table.Grid();
    QCOMPARE(grid->rowCount(), 3);
    // The dialog's label, with the stored name the optimization knows.
    QCOMPARE(grid->item(2, 2)->text(), QString("H y (Nu)"));
    QCOMPARE(grid->item(0, 2)->text(), QString("K"));
    grid->item(2, 3)->setText("0.25");
    const auto& parameters = CurrentScheme().Block(1)->Parameters();
    QCOMPARE(parameters[2].value.ToDouble(), 0.25);
    QCOMPARE(parameters[0].value.ToDouble(), 1.0);
    QCOMPARE(parameters[1].value.ToDouble(), 1.0);
    QVERIFY(answerer_->messages.isEmpty());  // no dialog appeared
    Screenshot(&table, "parameter-table");
  }

  // The texts of a question's standard buttons: Qt's own, in the program's translations.
  static QString StandardButtonTexts() {
    QMessageBox box(QMessageBox::Question, "", "",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return box.button(QMessageBox::Yes)->text() + ' ' + box.button(QMessageBox::No)->text() + ' ' +
           box.button(QMessageBox::Cancel)->text();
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
    QCOMPARE(StandardButtonTexts(), QString::fromUtf8("&Да &Нет Отменить"));
    window_->SwitchLanguage(Language::Romanian);
    QCOMPARE(window_->actions().New1->text(), QString::fromUtf8("&Nou"));
    QCOMPARE(StandardButtonTexts(), QString::fromUtf8("&Da &Nu Anulează"));
    QCOMPARE(window_->parameterTable().Grid()->item(0, 1)->text(), QString("Element aperiodic"));
    // Romanian names are shown with their diacritics.
    window_->SwitchLanguage(Language::Russian);
    PlaceFromBank(33, 3, 8);
    window_->ParametrsClick();
    window_->SwitchLanguage(Language::Romanian);
    QVERIFY(
        !window_->parameterTable()
             .Grid()
             ->findItems(QString::fromUtf8("Semnal treaptă de amplitudine dată"), Qt::MatchExactly)
             .isEmpty());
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
    QCOMPARE(panel.Captions[1]->text(), QString("Empty"));
    panel.ListBox1->setCurrentRow(1);
    QCOMPARE(panel.Captions[2]->text(), QString("H y (Nu)"));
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

  // Every placement shows at once: the picture after it is the one a full redraw (F3) makes.
  void placementsShowAtOnce() {
    const QImage empty = View()->Render();
    PlaceFromBank(22, 5, 5);  // Enter
    const QImage placed = View()->Render();
    QVERIFY(placed != empty);
    window_->actions().Refresh1->trigger();
    QCOMPARE(View()->Render(), placed);
    auto cellCentre = [this](int column, int row) {
      const double s = View()->Scale();
      return QPoint(int((column * CellWidth + 10) * s), int((row * CellHeight + 5) * s));
    };
    // A double click and Ctrl + click put the held element too.
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, cellCentre(12, 5));
    QCOMPARE(int(CurrentScheme().Cell(12, 5)), 22);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::ControlModifier, cellCentre(20, 5));
    QCOMPARE(int(CurrentScheme().Cell(20, 5)), 22);
    // So does a block file pasted at the cursor.
    CurrentScheme().Marked = {5, 5, 7, 7};
    const auto block = BlockFileBytes(CurrentScheme(), CurrentScheme().Marked);
    CurrentScheme().Cursor = {30, 20};
    PasteBlockBytes(block, CurrentScheme());
    QCOMPARE(int(CurrentScheme().Cell(31, 21)), 22);
    // (The pasted area is marked afterwards, which the window redraws itself.)
    CurrentScheme().Marked.Clear();
    const QImage edited = View()->Render();
    window_->actions().Refresh1->trigger();
    QCOMPARE(View()->Render(), edited);
  }

  // The status line says what Enter puts, what an Enter erased and how to get it back; the title
  // marks unsaved changes; a finished run says how long it took.
  void statusLineTellsWhatHappens() {
    QVERIFY(!window_->windowTitle().endsWith("*"));
    PlaceFromBank(22, 5, 5);
    QCOMPARE(window_->HeldText(), QString("Enter puts: Aperiodic link (first-order lag)"));
    QCOMPARE(View()->Ghost(), 22);
    QVERIFY(window_->windowTitle().endsWith(" *"));
    PlaceFromBank(30, 6, 6);  // over the first block
    QCOMPARE(window_->StatusText(),
             QString("Erased: Aperiodic link (first-order lag). Ctrl+Z brings it back."));
    window_->actions().Undo1->trigger();
    QCOMPARE(int(CurrentScheme().Cell(5, 5)), 22);
    // The report of the erasure goes with the next command.
    QVERIFY2(!window_->StatusText().startsWith("Erased"), qPrintable(window_->StatusText()));
    QVERIFY(window_->SaveTo(folder_.filePath("marked.shm")));
    QVERIFY2(!window_->windowTitle().endsWith("*"), qPrintable(window_->windowTitle()));
    Screenshot(window_.get(), "main-window-status");

    DrawClosedLoop();
    answerer_->answers << QStringList{"0.01", "5"};
    window_->actions().Solve1->trigger();
    QVERIFY2(window_->StatusText().startsWith("Run finished: 500 steps, "),
             qPrintable(window_->StatusText()));
    QCOMPARE(window_->HeldText(), QString("Enter opens the block at the cursor"));
    QCOMPARE(View()->Ghost(), -1);
  }

  void messagesSpeakTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("errorTitle");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("questionTitle");
    QTest::addColumn<QString>("empty");
    QTest::newRow("English") << int(Language::English) << " Attention! Error in the scheme "
                             << "Error"
                             << "The scheme has not been saved. Save it?"
                             << "Warning"
                             << "Empty";
    QTest::newRow("Russian") << int(Language::Russian)
                             << QString::fromUtf8(" Внимание! Ошибка в схеме ")
                             << QString::fromUtf8("Ошибка")
                             << QString::fromUtf8("Схема не была сохранена. Сохранить схему?")
                             << QString::fromUtf8("Предупреждение") << QString::fromUtf8("Пусто");
    QTest::newRow("Romanian") << int(Language::Romanian)
                              << QString::fromUtf8(" Atenție! Eroare în schemă ")
                              << QString::fromUtf8("Eroare")
                              << QString::fromUtf8("Schema nu a fost salvată. O salvați?")
                              << QString::fromUtf8("Avertisment") << QString::fromUtf8("Gol");
  }

  void messagesSpeakTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, error);
    QFETCH(QString, errorTitle);
    QFETCH(QString, question);
    QFETCH(QString, questionTitle);
    QFETCH(QString, empty);
    window_->SwitchLanguage(static_cast<Language>(language));
    PlaceFromBank(33, 2, 5);
    MoveCursorTo(5, 6);
    Keys(View(), Qt::Key_Right, 3, Qt::ShiftModifier);  // a line that ends in nothing
    window_->actions().Run2->trigger();
    // The compiler's heading, then where and what, in the interface language.
    QVERIFY2(answerer_->messages.value(0).startsWith(error.trimmed() + "\n\n"),
             qPrintable(answerer_->messages.value(0)));
    QCOMPARE(answerer_->titles.value(0), errorTitle);
    QVERIFY(window_->runTimePanel().Captions[0]->text() == empty);
    window_->actions().New1->trigger();  // unsaved: the question
    QCOMPARE(answerer_->messages.value(1), question);
    QCOMPARE(answerer_->titles.value(1), questionTitle);
    Screenshot(window_.get(), "main-window-language-" + QString::number(language));
  }

  // The Methods window shows the engine's memo lines in the interface language: Russian and
  // English engine texts alike, numbers kept.
  void methodsWindowSpeaksTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("memo");
    QTest::newRow("English") << int(Language::English)
                             << "Result of the P-regulator tuning\nKr= 1.5\nSystem is stable";
    QTest::newRow("Russian") << int(Language::Russian)
                             << QString::fromUtf8(
                                    "Результат настройки п-регулятора\nКр= 1.5\nSistem is stable");
    QTest::newRow("Romanian") << int(Language::Romanian)
                              << QString::fromUtf8(
                                     "Rezultatul acordării regulatorului P\nKr= 1.5\nSistemul este "
                                     "stabil");
  }

  void methodsWindowSpeaksTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, memo);
    window_->SwitchLanguage(static_cast<Language>(language));
    TMethodForm& methods = window_->methodForm();
    methods.ClearResults();
    for (const char* line : {"Результат настройки п-регулятора", "Кр= 1.5", "Sistem is stable"})
      methods.AddResult(line);
    QCOMPARE(methods.ResultMemo()->toPlainText(), memo);
  }

  // The view zooms from 50 % to 400 %, drawing lines anew at each scale (a block's outline at
  // twice the coordinates at 200 %, as sharp as at 100 %); keys and clicks mean the same cells.
  void zoomDrawsSharplyAndKeepsTheEditing() {
    PlaceFromBank(22, 10, 5);
    Keys(View(), Qt::Key_Down, 8);  // the cursor and the ghost away from the block
    const int y = 5 * CellHeight + 16, left = 10 * CellWidth, right = left + 61;
    auto dark = [](const QImage& image, int x, int row) {
      return qGray(image.pixel(x, row)) < 100;
    };
    const QImage plain = View()->grab().toImage();
    QVERIFY(dark(plain, left, y) && !dark(plain, left - 1, y) && !dark(plain, left + 1, y));
    window_->SetZoom(200);
    QCOMPARE(View()->Zoom(), 200);
    QCOMPARE(View()->size(), QSize(2 * SchemeView::kWidth, 2 * SchemeView::kHeight));
    const QImage zoomed = View()->grab().toImage();
    for (int x : {left, right}) {
      QVERIFY2(dark(zoomed, 2 * x, 2 * y) && dark(zoomed, 2 * x + 1, 2 * y),
               qPrintable(QString::number(x)));
      QVERIFY(!dark(zoomed, 2 * x - 1, 2 * y) && !dark(zoomed, 2 * x + 2, 2 * y));
    }
    Screenshot(window_.get(), "main-window-zoom-200");
    // The editing is the same: a key moves one cell, a click picks the cell under it.
    const GridCell before = CurrentScheme().Cursor;
    Keys(View(), Qt::Key_Right);
    QCOMPARE(int(CurrentScheme().Cursor.column), before.column + 1);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(2 * (15 * CellWidth + 10), 2 * (8 * CellHeight + 5)));
    QCOMPARE(CurrentScheme().Cursor, (GridCell{15, 8}));
    window_->SetZoom(1000);
    QCOMPARE(View()->Zoom(), 400);
    window_->ZoomStep(-20);
    QCOMPARE(View()->Zoom(), 50);
    window_->zoomActions().ActualSize1->trigger();
    QCOMPARE(View()->Zoom(), 100);
    window_->zoomActions().ZoomIn1->trigger();
    QVERIFY(View()->Zoom() > 100);
  }

  // Esc stops a run as Stop does; closing the window during a run stops it and closes, asking
  // only whether to save.
  void escStopsARunAndClosingDuringARunCloses() {
    DrawClosedLoop();
    window_->findChild<QComboBox*>("SimReal")->setCurrentIndex(1);  // real time: a slow run
    answerer_->answers << QStringList{"0.01", "40"};
    QTimer::singleShot(500, View(), [this] { QTest::keyClick(View(), Qt::Key_Escape); });
    QElapsedTimer clock;
    clock.start();
    window_->actions().Solve1->trigger();
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(window_->bench().runState().RunAborted);
    // The user's own stop is an information line, not an error box.
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
    QCOMPARE(window_->StatusText(), QString("The process was interrupted by the user"));

    answerer_->messages.clear();
    answerer_->answers << QStringList{"0.01", "40"};
    QTimer::singleShot(500, window_.get(), [this] { window_->close(); });
    clock.restart();
    window_->actions().Solve1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), 5000);
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(answerer_->messages, QStringList{"The scheme has not been saved. Save it?"});
  }

  void parameterDialogSaysWhatItExpects() {
    TGMenu21Form& dialog = window_->host().ParameterForm();
    std::vector<PromptRow> rows(2);
    rows[0] = {"K", "1.0", false, true};
    rows[1] = {"T", "2.0", false, true};
    answerer_.reset();
    QString problem;
    bool stayed = false, cleared = false, fits = false;
    QTimer::singleShot(50, [&] {
      dialog.Edit(1)->setText("1.-");
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      stayed = dialog.isVisible();
      problem = dialog.Problem();
      Screenshot(&dialog, "parameter-dialog-problem");
      dialog.Edit(1)->setText("0.5");
      cleared = dialog.Problem().isEmpty();
      // No strip under the rows: the dialog is as tall as its contents.
      QApplication::processEvents();
      fits = dialog.height() == dialog.sizeHint().height();
      dialog.accept();
    });
    QVERIFY(dialog.Prompt("Input Parameters:", rows));
    QVERIFY(stayed);
    QVERIFY2(problem.startsWith("T: \"1.-\" is not a number."), qPrintable(problem));
    QVERIFY(cleared);
    QVERIFY(fits);
    // The Romanian title is longer than the rows: the dialog is as wide as the title needs.
    window_->SwitchLanguage(Language::Romanian);
    QTimer::singleShot(50, [&] {
      fits = dialog.width() >= dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100;
      Screenshot(&dialog, "parameter-dialog-romanian");
      dialog.accept();
    });
    QVERIFY(dialog.Prompt("Input Parameters:", rows));
    QVERIFY(fits);
  }

  void aShortFileSaysItsBlocksKeptTheirDefaults() {
    PlaceFromBank(22, 3, 3);
    PlaceFromBank(30, 9, 3);
    auto bytes = SchemeBytes(CurrentScheme());
    bytes.resize(2 * 3 + 1 + 3 * 6);  // the cells and the first block's three parameters
    const QString path = folder_.filePath("short.shm");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    window_->editor().Saved = true;
    QVERIFY(window_->OpenScheme(path));
    QCOMPARE(answerer_->messages.size(), 1);
    QVERIFY2(answerer_->messages[0].contains("ends early") &&
                 answerer_->messages[0].contains("(1 of them)"),
             qPrintable(answerer_->messages[0]));
    QCOMPARE(answerer_->titles[0], QString("Message"));
  }

  void parameterTableKeepsItsColumnsAndSaysWhatItExpects() {
    PlaceFromBank(22, 3, 3);
    window_->ParametrsClick();
    TGridForm& table = window_->parameterTable();
    QTableWidget* grid = table.Grid();
    const int before[] = {grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)};
    grid->item(1, 3)->setText("2");
    for (int c = 0; c < 3; ++c) QCOMPARE(grid->columnWidth(c), before[c]);
    grid->item(1, 3)->setText("fast");
    QVERIFY2(table.statusBar()->currentMessage().contains("is not a number"),
             qPrintable(table.statusBar()->currentMessage()));
    QCOMPARE(CurrentScheme().Block(1)->Parameters()[1].value.ToDouble(), 2.0);
    // A block's full name is shown when the mouse rests on it.
    QCOMPARE(View()->tooltipFor(4, 4), QString("1. Aperiodic link (first-order lag)"));
    QVERIFY(View()->tooltipFor(40, 40).isEmpty());
  }

  // At 1024 x 768 every control of the tool bars shows, in every language.
  void everyToolBarControlShowsAt1024() {
    // The first status line follows the language too.
    window_->SwitchLanguage(Language::Romanian);
    QVERIFY2(window_->StatusText().startsWith("F1-Ajutor"), qPrintable(window_->StatusText()));
    for (Language language : {Language::English, Language::Russian, Language::Romanian}) {
      window_->SwitchLanguage(language);
      window_->resize(1024, 768);
      QApplication::processEvents();
      for (QToolBar* bar : window_->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
          if (!action->isVisible() || action->isSeparator()) continue;
          QWidget* widget = bar->widgetForAction(action);
          QVERIFY2(widget && widget->isVisible() && widget->geometry().right() < bar->width(),
                   qPrintable(action->objectName() + " " + action->iconText()));
          QVERIFY(bar->geometry().right() < window_->width());
        }
      // The time box shows its whole text.
      auto* box = window_->findChild<QComboBox*>("SimReal");
      QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->currentText()) + 16,
               qPrintable(box->currentText()));
      Screenshot(window_.get(), "main-window-1024-" + QString::number(int(language)));
    }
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

  // Viewing a recorder's curves changes nothing in the scheme: the title keeps no mark and
  // closing asks nothing. An unconnected recorder says that nothing reached it.
  void viewingAGraphLeavesTheSchemeUnmodified() {
    DrawClosedLoop();
    PlaceFromBank(62, 18, 12);  // a second recorder, fed by nothing
    QVERIFY(window_->SaveTo(folder_.filePath("viewed.shm")));
    answerer_->answers << QStringList{"0.01", "5"};
    window_->actions().Solve1->trigger();
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
    MoveCursorTo(19, 6);
    Keys(View(), Qt::Key_Return);
    QCOMPARE(answerer_->viewings, 1);
    QVERIFY(window_->editor().Saved);
    QVERIFY2(!window_->windowTitle().endsWith("*"), qPrintable(window_->windowTitle()));
    // The curve is named after its recorder and the block it records.
    QCOMPARE(window_->findChild<TFormGraphPg*>()->Button(1)->text(),
             QString("Recorder 4: block 3, Aperiodic link (first-order lag)"));

    MoveCursorTo(19, 13);
    Keys(View(), Qt::Key_Return);
    QCOMPARE(answerer_->viewings, 1);
    QCOMPARE(answerer_->messages.size(), 1);
    QVERIFY2(answerer_->messages[0].startsWith("Nothing reached block 5"),
             qPrintable(answerer_->messages[0]));
    QVERIFY(window_->editor().Saved);
  }

  // A new scheme starts from the default run settings, an opened one from its own last ones;
  // a run of more than 10^8 steps is confirmed first.
  void runSettingsBelongToTheirScheme() {
    DrawClosedLoop();
    answerer_->answers << QStringList{"0.001", "2"};
    window_->actions().Solve1->trigger();
    QCOMPARE(window_->bench().settings().StepSize.ToDouble(), 0.001);
    QVERIFY(window_->SaveTo(folder_.filePath("fine.shm")));
    window_->New1Click();
    QCOMPARE(window_->bench().settings().StepSize.ToDouble(), RunSettings{}.StepSize.ToDouble());
    QCOMPARE(window_->bench().settings().EndTime.ToDouble(), RunSettings{}.EndTime.ToDouble());
    QVERIFY(window_->OpenScheme(folder_.filePath("fine.shm")));
    QCOMPARE(window_->bench().settings().StepSize.ToDouble(), 0.001);
    QCOMPARE(window_->bench().settings().EndTime.ToDouble(), 2.0);

    TGMenu21Form& dialog = window_->host().ParameterForm();
    std::vector<PromptRow> rows(2);
    rows[0] = {"Step(s)", "0.01", false, false};
    rows[1] = {"Time(s)", "10", false, false};
    answerer_.reset();
    QString question;
    bool stayed = false;
    QTimer::singleShot(50, [&] {
      dialog.Edit(0)->setText("1e-8");
      QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          question = box->text();
          box->button(QMessageBox::No)->click();
        }
      });
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      stayed = dialog.isVisible();
      dialog.Edit(0)->setText("0.01");
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(dialog.Prompt("Input Parameters:", rows));
    QVERIFY2(question.contains("1000000000 steps"), qPrintable(question));
    QVERIFY(stayed);
    QCOMPARE(QString::fromStdString(rows[0].text), QString("0.01"));
  }

  // The bank shows whenever the regime is Edit: after New, after Open, and with Edit.
  void bankShowsInTheEditRegime() {
    BankView* bank = window_->findChildren<BankView*>().last();
    window_->actions().Run2->trigger();
    QVERIFY(!bank->isVisibleTo(window_.get()));
    window_->actions().Edit1->trigger();
    QVERIFY(bank->isVisibleTo(window_.get()));
    window_->actions().Run2->trigger();
    window_->New1Click();
    QCOMPARE(window_->bench().ModeWord, Regime::Edit);
    QVERIFY(bank->isVisibleTo(window_.get()));
    window_->actions().Run2->trigger();
    QVERIFY(window_->OpenScheme(QString(VELTAN_DATA_DIR) + "/examples/closed-loop.shm"));
    QVERIFY(bank->isVisibleTo(window_.get()));
  }

  // Ctrl+T switches the clock between the time of day and the time of work; Options hide and
  // show the tool bars.
  void clockAndToolBarOptions() {
    auto* clock = window_->findChild<QLabel*>("TimePanel");
    window_->actions().ClockMode1->trigger();
    QVERIFY2(clock->text().startsWith("00:00:"), qPrintable(clock->text()));
    window_->actions().ClockMode1->trigger();
    QVERIFY(!clock->text().startsWith("00:00:") || QTime::currentTime().hour() == 0);
    auto* bar = window_->findChild<QToolBar*>("SpeedBar");
    window_->actions().ToolBar1->trigger();
    QVERIFY(!bar->isVisible());
    window_->actions().ToolBar1->trigger();
    QVERIFY(bar->isVisible());
  }

  // A short message leaves the window manager room for the caption in every language.
  void messageBoxesLeaveRoomForTheirCaption() {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("Предупреждение"), "?", QMessageBox::Ok,
                    window_.get());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.width() >= box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100);
    box.close();
  }

  // File > Open of a picture puts it under the scheme; the scheme and its name stay, and New
  // takes the picture away.
  void pictureOpensAsTheBackground() {
    PlaceFromBank(22, 3, 3);
    const std::string name = CurrentScheme().FileName;
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = folder_.filePath("back.png");
    QVERIFY(red.save(png));
    QFile svg(folder_.filePath("back.svg"));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10">)"
              R"(<rect width="30" height="10" fill="blue"/></svg>)");
    svg.close();
    for (const QString& path : {png, svg.fileName()}) {
      QVERIFY(IsBackgroundPictureName(path));
      QVERIFY(window_->OpenBackground(path));
      QVERIFY(!View()->Background().isNull());
      QCOMPARE(CurrentScheme().FileName, name);
      QCOMPARE(CurrentScheme().BlockCount(), 1);
    }
    QCOMPARE(View()->Background().pixelColor(5, 5), QColor(Qt::blue));
    // The picture shows through the white of the drawing.
    QCOMPARE(View()->grab().toImage().pixelColor(2, 2).blue(), 255);
    QCOMPARE(View()->grab().toImage().pixelColor(2, 2).red(), 0);
    window_->editor().Saved = true;
    window_->New1Click();
    QVERIFY(View()->Background().isNull());
    QVERIFY(!IsBackgroundPictureName("scheme.shm"));
  }

  // A drag from one block to another draws the line with its arrow; a right drag erases it.
  void wiringByMouse() {
    PlaceFromBank(22, 3, 3);
    PlaceFromBank(22, 12, 3);
    auto centre = [](int column, int row) {
      return QPoint(column * CellWidth + CellWidth / 2, row * CellHeight + CellHeight / 2);
    };
    Drag(View(), centre(4, 4), centre(13, 4));
    QCOMPARE(int(CurrentScheme().Cell(6, 4)), 5);
    QCOMPARE(int(CurrentScheme().Cell(10, 4)), 5);
    QCOMPARE(int(CurrentScheme().Cell(11, 4)), 1);  // the arrow into the second block
    QCOMPARE(CurrentScheme().BlockCount(), 2);
    QVERIFY(window_->windowTitle().endsWith(" *"));
    Screenshot(window_.get(), "main-window-wired");
    window_->actions().Run2->trigger();
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
    QVERIFY(answerer_->messages.isEmpty());
    window_->actions().Edit1->trigger();

    SendMouse(View(), QEvent::MouseButtonPress, centre(7, 4), Qt::RightButton, Qt::RightButton);
    SendMouse(View(), QEvent::MouseMove, centre(9, 4), Qt::NoButton, Qt::RightButton);
    SendMouse(View(), QEvent::MouseButtonRelease, centre(9, 4), Qt::RightButton, Qt::NoButton);
    for (int column = 7; column <= 9; ++column) QCOMPARE(int(CurrentScheme().Cell(column, 4)), 0);
    QCOMPARE(int(CurrentScheme().Cell(6, 4)), 5);
    QCOMPARE(CurrentScheme().BlockCount(), 2);
  }

  // Analysis results go to the Methods window's results panel at full precision, selectable;
  // the scheme stays clear of them unless asked.
  void resultsGoToTheResultsPanel() {
    QVERIFY(window_->OpenScheme(QString(VELTAN_DATA_DIR) + "/examples/closed-loop.shm"));
    answerer_->answers << QStringList{"1"};
    window_->actions().Roots1->trigger();
    TMethodForm& methods = window_->methodForm();
    QTRY_VERIFY(methods.isVisible());
    QListWidget* list = methods.List(MethodList::Roots);
    QVERIFY(list && list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());  // the denominator
    const QString panel = methods.ResultsPanel()->toPlainText();
    QVERIFY2(panel.contains("s0 = -6"), qPrintable(panel));
    QCOMPARE(answerer_->dialogs, 1);  // the Entry was asked once, for the window
    QCOMPARE(methods.EntryField()->text(), QString("1"));
    QVERIFY(methods.ResultsPanel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    Screenshot(&methods, "methods-results-panel");

    // A verdict joins the results instead of waiting in a box; the Entry is not asked again.
    window_->actions().Stability1->trigger();
    QListWidget* stability = methods.List(MethodList::Stability);
    QTest::mouseClick(stability->viewport(), Qt::LeftButton, Qt::NoModifier,
                      stability->visualItemRect(stability->item(0)).center());  // Routh
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
    QCOMPARE(answerer_->dialogs, 1);
    const QString routh = methods.ResultsPanel()->toPlainText();
    QVERIFY2(routh.startsWith(QString::fromUtf8("\u2014 Routh criterion \u2014")) &&
                 routh.endsWith("System is stable") && !routh.contains("s0 = -6"),
             qPrintable(routh));
    methods.close();
  }

  // Typed as a person types: every key reaches the field, the comma is a decimal sign, and what
  // is not a number is refused with the field's message instead of losing a character.
  void parameterDialogReadsTheCommaAndKeepsEveryKey() {
    TGMenu21Form& dialog = window_->host().ParameterForm();
    answerer_.reset();  // this test answers the dialog itself
    Real48 k(1.0L), t(2.0L);
    std::uint8_t markK = 0, markT = 0;
    ParameterDialog parameters(window_->host());
    QString typedK, problem;
    bool refused = false;
    QTimer::singleShot(50, [&] {
      QTest::keyClicks(dialog.Edit(0), "1,5");
      typedK = dialog.Edit(0)->text();
      dialog.Edit(1)->selectAll();
      QTest::keyClicks(dialog.Edit(1), "1e");
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      refused = dialog.isVisible();
      problem = dialog.Problem();
      QTest::keyClick(dialog.Edit(1), Qt::Key_End);
      QTest::keyClicks(dialog.Edit(1), "-2");
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(parameters.EditParameters({{"K =", &k, &markK}, {"T =", &t, &markT}}));
    QCOMPARE(typedK, QString("1,5"));
    QVERIFY2(refused && problem.contains("\"1e\" is not a number"), qPrintable(problem));
    QCOMPARE(k.ToDouble(), 1.5);
    QCOMPARE(t.ToDouble(), 0.01);

    // A letter no number holds is not typed, and the dialog says so.
    QTimer::singleShot(50, [&] {
      QTest::keyClicks(dialog.Edit(0), "3x");
      typedK = dialog.Edit(0)->text();
      problem = dialog.Problem();
      dialog.accept();
    });
    QVERIFY(parameters.EditParameters({{"K =", &k, &markK}}));
    QCOMPARE(typedK, QString("3"));
    QVERIFY2(problem.contains("\"x\" cannot be part of a number"), qPrintable(problem));
    QCOMPARE(k.ToDouble(), 3.0);

    // The parameter table reads the comma too.
    PlaceFromBank(22, 3, 3);
    window_->ParametrsClick();
    QTableWidget* grid = window_->parameterTable().Grid();
    grid->item(1, 3)->setText("0,25");
    QCOMPARE(CurrentScheme().Block(1)->Parameters()[1].value.ToDouble(), 0.25);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
