// The serial link on the desktop: the "RS232" page and its dialogs, and real-time runs of the
// COM-port block through the main window, with the test playing the equipment at the far end of
// a pseudo-terminal.
#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "blocks/RecordingBlocks.h"
#include "forms/ViewerTestSupport.h"
#include "platform/posix/PosixSerialPort.h"
#include "scheme/forms/TGMenu21Form.h"
#include "serial/ByteCode.h"
#include "serial/PseudoTerminal.h"
#include "serial/SerialLink.h"
#include "serial/forms/RS232Page.h"
#include "serial/forms/TTimeOutsForm.h"
#include "shell/forms/RunTimePanel.h"
#include "shell/forms/TFormMain.h"

using namespace veltan;
using veltan::testing::ModalAnswerer;
using veltan::testing::PseudoTerminal;

namespace {

// Equipment on the test's end of the line: answers every character as it comes, in the
// user-interface thread, as a device on a real line would between two steps; after `cutAfter`
// answers it pulls the cable.
class LineEquipment {
 public:
  LineEquipment(PseudoTerminal& line, std::function<std::uint8_t(std::uint8_t)> answer,
                int cutAfter = -1)
      : line_(line), notifier_(line.MasterFd(), QSocketNotifier::Read), answer_(std::move(answer)) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this, cutAfter] {
      std::uint8_t buffer[64];
      const ssize_t n = ::read(line_.MasterFd(), buffer, sizeof buffer);
      if (n <= 0) {
        notifier_.setEnabled(false);
        return;
      }
      for (ssize_t i = 0; i < n; ++i) {
        received.push_back(buffer[i]);
        line_.Write(answer_(buffer[i]));
      }
      if (static_cast<int>(received.size()) == cutAfter) {
        notifier_.setEnabled(false);
        line_.Close();
      }
    });
  }
  std::vector<std::uint8_t> received;

 private:
  PseudoTerminal& line_;
  QSocketNotifier notifier_;
  std::function<std::uint8_t(std::uint8_t)> answer_;
};

}  // namespace

class SerialPageTest : public QObject {
  Q_OBJECT

  RS232Page& Page() { return *window_->runTimePanel().findChild<RS232Page*>("RS232Page"); }
  SerialLink& Link() { return *window_->host().Serial(); }

  // Step 2 -> COM-port block (port 2) -> time characteristics.
  void DrawChain() {
    Scheme& scheme = window_->bench().scheme();
    QCOMPARE(scheme.PlaceElement(1, 1, 33), PlaceResult::Placed);
    scheme.BlockAt(1, 1)->Parameters()[0].value = 2;
    QCOMPARE(scheme.PlaceElement(4, 2, 1), PlaceResult::Placed);
    QCOMPARE(scheme.PlaceElement(5, 1, 144), PlaceResult::Placed);
    QCOMPARE(scheme.PlaceElement(8, 2, 1), PlaceResult::Placed);
    QCOMPARE(scheme.PlaceElement(9, 1, 62), PlaceResult::Placed);
  }

  // Real time, then Solve with the run dialog answered.
  void SolveInRealTime(const QString& step, const QString& time) {
    window_->actions().Variable1->trigger();
    QVERIFY(window_->RealTimeChosen());
    answerer_->answers << [=](QWidget* modal) {
      auto* dialog = qobject_cast<TGMenu21Form*>(modal);
      QVERIFY(dialog);
      dialog->Edit(0)->setText(step);
      dialog->Edit(1)->setText(time);
      dialog->accept();
    };
    window_->actions().Solve1->trigger();
  }

  QString GoneMessage() const {
    return QString::fromStdString("COM2 (" + line_->Path() + ") has gone away: Input/output error");
  }

  const std::vector<Real48>& Recorded() {
    auto* recorder = dynamic_cast<TimeCharacteristics*>(window_->bench().scheme().Block(3));
    return recorder->Values(0);
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    line_ = std::make_unique<PseudoTerminal>();
    QVERIFY(line_->Ready());
    window_ = std::make_unique<TFormMain>(folder_.path());
    window_->resize(1280, 800);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    answerer_ = std::make_unique<ModalAnswerer>();
    Link().MapPort("COM2", line_->Path());
  }

  void cleanup() {
    window_->editor().Saved = true;
    window_->close();
    window_.reset();
    answerer_.reset();
    line_.reset();
  }

  void openPortButtonOpensAndClosesThePortInTheBox() {
    window_->buttons().realt->trigger();
    RunTimePanel& panel = window_->runTimePanel();
    panel.Pages->setCurrentIndex(1);
    RS232Page& page = Page();
    QCOMPARE(page.ComboBox2->currentText(), QString("COM1"));
    QCOMPARE(page.OpenPortButton->text(), QString("Open port"));
    // The choice stands: the port box keeps a typed device.
    page.ComboBox2->setCurrentText(QString::fromStdString(line_->Path()));
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QVERIFY(Link().Connected());
    QCOMPARE(page.OpenPortButton->text(), QString("Close"));
    QCOMPARE(page.ComboBox2->currentText(), QString::fromStdString(line_->Path()));
    testing::Screenshot(window_.get(), "rs232-page-open");
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QVERIFY(!Link().Connected());
    QCOMPARE(page.OpenPortButton->text(), QString("Open"));

    // "Check" opens the block's port; a missing one names the system's reason.
    QTest::mouseClick(page.CheckButton, Qt::LeftButton);
    QVERIFY(Link().Connected());
    QCOMPARE(page.OpenPortButton->text(), QString("Close"));
    Link().Close();
    page.ComboBox2->setCurrentText("COM77");
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QTRY_COMPARE(answerer_->messages.size(), 1);
    QVERIFY2(answerer_->messages[0].startsWith("Cannot open COM77 (/dev/ttyS76): "),
             qPrintable(answerer_->messages[0]));
  }

  void aPortHeldByAnotherProgramIsRefused() {
    PosixSerialPort holder;
    QVERIFY(!holder.Open(line_->Path(), {}, {}));
    window_->buttons().realt->trigger();
    RS232Page& page = Page();
    page.ComboBox2->setCurrentText("COM2");
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QVERIFY(!Link().Connected());
    QTRY_COMPARE(answerer_->messages.size(), 1);
    QCOMPARE(answerer_->messages[0], QString::fromStdString("Cannot open COM2 (" + line_->Path() +
                                                            "): Device or resource busy"));
  }

  void charactersFlowAndTheRxLampLights() {
    window_->buttons().realt->trigger();
    RS232Page& page = Page();
    page.ComboBox2->setCurrentText("COM2");
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QVERIFY(Link().Connected());
    QVERIFY(Link().Write(77));
    QTest::qWait(50);  // the port writes when events are let through
    QVERIFY(line_->Read(1) == std::vector<std::uint8_t>{77});
    line_->Write(140);
    QTRY_VERIFY(Link().LastReceived() == 140);
    QTRY_VERIFY(page.Lamps[5]->Lit());
    QVERIFY(page.ExchangeLabel->text().contains("140"));
  }

  void aVanishedLineClosesThePortWithOneMessage() {
    window_->buttons().realt->trigger();
    RS232Page& page = Page();
    page.ComboBox2->setCurrentText("COM2");
    QTest::mouseClick(page.OpenPortButton, Qt::LeftButton);
    QVERIFY(Link().Connected());
    line_->Close();
    QTRY_VERIFY(!Link().Connected());
    QTRY_COMPARE(page.OpenPortButton->text(), QString("Open"));
    QTest::qWait(300);
    QCOMPARE(answerer_->messages.size(), 1);
    QCOMPARE(answerer_->messages[0], GoneMessage());
  }

  void delayDialogShowsThePortsDelaysAndNamesAnEmptyField() {
    Messages& messages = window_->host();
    TTimeOutsForm form(Link(), messages, window_.get());
    QStringList shown;
    for (QLineEdit* field : form.Fields) shown << field->text();
    QCOMPARE(shown, (QStringList{"-1", "5", "0", "0", "0"}));
    QCOMPARE(form.windowTitle(), QString("Delay settings"));
    form.Fields[1]->clear();
    form.Fields[3]->setText("7");
    form.ApplyButton->click();
    QTRY_COMPARE(answerer_->messages.size(), 1);
    QCOMPARE(answerer_->messages[0],
             QString::fromUtf8("Вы забыли ввести множитель для чтения задержек"));
    QCOMPARE(Link().Timeouts().writeMultiplier, 7);
    QCOMPARE(Link().Timeouts().readMultiplier, 5);
  }

  // A real-time run exchanges one character per step with the equipment: an echo reads back as
  // about minus the input.
  void realTimeRunExchangesWithTheEquipment() {
    DrawChain();
    LineEquipment equipment(*line_, [](std::uint8_t byte) { return byte; });
    SolveInRealTime("0.01", "0.3");
    QVERIFY2(answerer_->messages.isEmpty(), qPrintable(answerer_->messages.join("; ")));
    QTRY_COMPARE(equipment.received.size(), size_t(30));  // the last one may still be on its way
    QVERIFY(equipment.received == std::vector<std::uint8_t>(30, EncodeSent(2)));
    const auto& values = Recorded();
    for (int k = 0; k < 30; ++k) QCOMPARE(values[k].ToDouble(), double(-51 * kByteQuantum));
    QCOMPARE(window_->bench().ModeWord, Regime::Run);
  }

  // The far end closes during the run: the run ends at once with one message, the curve so far
  // stays, and the window works on.
  void aVanishedLineEndsTheRunWithOneMessage() {
    DrawChain();
    LineEquipment equipment(
        *line_, [](std::uint8_t byte) { return byte; }, 20);
    SolveInRealTime("0.01", "5");
    QCOMPARE(answerer_->messages.size(), 1);
    QCOMPARE(answerer_->messages[0], GoneMessage());
    QVERIFY(window_->bench().runState().RunAborted);
    QVERIFY(!Link().Connected());
    QVERIFY(Recorded()[10].ToDouble() < 0);
    QVERIFY(window_->actions().Solve1->isEnabled());
  }

 private:
  QTemporaryDir folder_;
  std::unique_ptr<PseudoTerminal> line_;
  std::unique_ptr<TFormMain> window_;
  std::unique_ptr<ModalAnswerer> answerer_;
};

QTEST_MAIN(SerialPageTest)
#include "SerialPageTest.moc"
