// The desktop's platform pieces: the one conversion of keys, and the application object that
// hands the engine back a clean vector state after every event.
#include <QTest>

#include "platform/KeyCodes.h"
#include "platform/VectorState.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/WindowPlacement.h"

using namespace veltan;

namespace {

// An object whose event handler leaves the upper vector state in use, as some raster routines
// of the toolkit do.
class DirtyingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
#endif
    dirtied = UpperVectorStateInUse().value_or(false);
    return true;
  }
  bool dirtied = false;
};

}  // namespace

class DesktopPlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void keysConvertToTheEngineCodes_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("typed");
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << "" << int(KeyCode::Left) << false;
    QTest::newRow("shift left") << int(Qt::Key_Left) << shift << "" << int(KeyCode::Left) << false;
    QTest::newRow("ctrl left") << int(Qt::Key_Left) << ctrl << "" << int(KeyCode::CtrlLeft)
                               << false;
    QTest::newRow("ctrl up pages") << int(Qt::Key_Up) << ctrl << "" << int(KeyCode::PgUp) << false;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 0 << "\r" << int(KeyCode::Enter)
                                  << false;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "\x1b" << int(KeyCode::Esc) << false;
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << shift << "" << int(KeyCode::Tab) << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << int(KeyCode::F1) << false;
    QTest::newRow("F10") << int(Qt::Key_F10) << 0 << "" << int(KeyCode::F10) << false;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << "" << int(KeyCode::F12) << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "\x7f" << int(KeyCode::Delete) << false;
    // A letter is its character, never the scan code it shares a number with ('H' is Up's 72).
    QTest::newRow("H") << int(Qt::Key_H) << shift << "H" << int('H') << true;
    QTest::newRow("l") << int(Qt::Key_L) << 0 << "l" << int('l') << true;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << shift << "" << 0 << false;
    QTest::newRow("beyond a byte")
        << int(Qt::Key_unknown) << 0 << QString(QChar(0x0436)) << 0 << false;
  }
  void keysConvertToTheEngineCodes() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, typed);
    const EngineKey key = ToEngineKey(qtKey, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(key.code, code);
    QCOMPARE(key.typed, typed);
    // Only typed characters or the scheme window's moves reach its dispatchers.
    if (code == KeyCode::Left || code == KeyCode::Tab) QVERIFY(KeyCode::IsSchemeKey(key.code));
    if (code == KeyCode::F1 || code == KeyCode::Delete) QVERIFY(!KeyCode::IsSchemeKey(key.code));
  }

  // A viewer beside the Methods window: right where it fits, else left, else narrowed to the
  // larger room (never below the narrowest width), and always on the screen.
  void viewersOpenBesideTheAnchor() {
    const QRect screen(0, 0, 1400, 900);
    struct Case {
      QRect anchor, expected;
      int overlap;
    };
    for (const Case& c : {
             Case{QRect(0, 400, 630, 470), QRect(630, 345, 700, 555), 0},     // right, raised
             Case{QRect(770, 100, 630, 470), QRect(70, 100, 700, 555), 0},    // left
             Case{QRect(0, 0, 800, 400), QRect(800, 0, 600, 555), 0},         // narrowed to fit
             Case{QRect(370, 160, 630, 470), QRect(920, 160, 480, 555), 80},  // the narrowest
         }) {
      const QRect frame = PlaceBeside(c.anchor, QSize(700, 555), 480, screen);
      QCOMPARE(frame, c.expected);
      QVERIFY(screen.contains(frame));
      QCOMPARE(frame.intersected(c.anchor).width(), c.overlap);
    }
  }

  void everyEventReturnsACleanVectorState() {
    if (!UpperVectorStateInUse().has_value()) QSKIP("the processor cannot tell its vector state");
    DirtyingObject object;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    QVERIFY(object.dirtied);  // the handler did leave the state in use...
    QCOMPARE(UpperVectorStateInUse(), std::optional<bool>(false));  // ...and it came back clean

    // Posted events delivered by the event loop, as during a run's processEvents.
    object.dirtied = false;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QVERIFY(object.dirtied);
    QCOMPARE(UpperVectorStateInUse(), std::optional<bool>(false));
  }

  void aGuardCleansOnEveryWayOut() {
    if (!UpperVectorStateInUse().has_value()) QSKIP("the processor cannot tell its vector state");
    try {
      VectorStateGuard guard;
#if defined(__x86_64__) || defined(__i386__)
      asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
#endif
      QCOMPARE(UpperVectorStateInUse(), std::optional<bool>(true));
      throw 1;
    } catch (int) {
    }
    QCOMPARE(UpperVectorStateInUse(), std::optional<bool>(false));
  }
};

int main(int argc, char** argv) {
  QtApplication app(argc, argv);
  DesktopPlatformTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DesktopPlatformTest.moc"
