/*
 * Runs the graph viewer window. The model in model_ holds the curves, cursor, zoom, comments and
 * files, and this window turns buttons, menus, keys and mouse input into model calls. Most actions
 * end in Apply. Apply first answers any file question the reply asks, looping while the model asks
 * again. It then calls Sync, shows messages, and closes the window once the model stops viewing.
 * Sync redraws plot_ only when the model's revision or the image size changes, then refreshes the
 * captions, buttons, points table and comment labels. Viewing blocks in a nested event loop until
 * WindUp quits it.
 */
#include "graphs/forms/TFormGraphPg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TPntGridForm.h"
#include "platform/Folders.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtKeys.h"
#include "shell/MessageCatalog.h"

namespace veltan {

namespace {

using namespace ViewerKey;

// This table is indexed by the Operator combo's row, whose items are "+", "-", "*" and "/" in that
// order.
constexpr CurveOperator kOperators[4] = {CurveOperator::Add, CurveOperator::Subtract,
                                         CurveOperator::Multiply, CurveOperator::Divide};

}  // namespace

TFormGraphPg::TFormGraphPg(QWidget* parent)
    : QMainWindow(parent, Qt::Window), model_(InstanceTempFolder()) {
  setObjectName("TFormGraphPg");
  // The caller waits for the viewing: nothing else of the program may change meanwhile.
  setWindowModality(Qt::ApplicationModal);
  commentFont_ = QFont("DejaVu Sans", 10);
  CreateWidgets();
  CreateMenus();
  pointsTable_ = new TPntGridForm(this);
  connect(pointsTable_, &TPntGridForm::rowClicked, this, &TFormGraphPg::MovePointCursorTo);
  // The points table can hand control back. The viewer is raised and the picture focused, so keys
  // reach the viewing again.
  connect(pointsTable_, &TPntGridForm::viewerRequested, this, [this] {
    raise();
    activateWindow();
    picture_->setFocus();
  });
  titlePad_ = new TextPad(QString(), this);
  mainPad_ = new TextPad(QString(), this);
  titlePad_->setObjectName("TitlePad");
  mainPad_->setObjectName("MainTextPad");
  // Each pad edit goes straight into the model, and PrintPage reads the text from there.
  connect(titlePad_, &TextPad::textChanged, this,
          [this](const QString& text) { model_.titleText = text.toStdString(); });
  connect(mainPad_, &TextPad::textChanged, this,
          [this](const QString& text) { model_.mainText = text.toStdString(); });
  // Every key typed in this window reaches the viewing first: the window and its own widgets
  // are watched (the points table and the text pads are windows of their own).
  installEventFilter(this);
  // Only widgets that exist at this point are watched, among them the scroll area's viewport.
  // eventFilter turns that viewport's Resize events into a new picture size.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->window() == this) child->installEventFilter(this);
  // RetranslateUi looks up the menus, buttons and pads created above by object name, so it must
  // run after them.
  RetranslateUi();
  // Sync draws the first picture. The resize that follows changes the viewport, and the filter
  // then passes the new room to the model.
  Sync();
  resize(700, 555);
}

TFormGraphPg::~TFormGraphPg() = default;

void TFormGraphPg::RetranslateUi() {
  const std::pair<const char*, QString> actions[] = {{"Open1", tr("&Open...")},
                                                     {"Save1", tr("&Save")},
                                                     {"SaveAs1", tr("Save &As...")},
                                                     {"SavePicture1", tr("Save P&icture...")},
                                                     {"PrintPreview1", tr("Print Pre&view...")},
                                                     {"PrinterSetup1", tr("P&rint Setup...")},
                                                     {"Print1", tr("&Print...")},
                                                     {"Exit1", tr("E&xit")},
                                                     {"Create1", tr("C&reate")},
                                                     {"Destroy1", tr("Des&troy")},
                                                     {"Title1", tr("&Title")},
                                                     {"MainComments1", tr("&Main Comments")},
                                                     {"Font1", tr("Fo&nt")},
                                                     {"Scale1", tr("Scale")}};
  // MenuAction finds each action by object name among actions_, which CreateMenus filled.
  for (const auto& [name, text] : actions) MenuAction(name)->setText(text);
  MenuAction("ValueLabels1")->setText(tr("Label axes with &values"));
  MenuAction("ValueLabels1")
      ->setToolTip(tr("Write the values at the ticks instead of multiples of the scale captions"));
  MenuAction("Characteristics1")->setText(tr("Step &characteristics..."));
  MenuAction("Characteristics1")
      ->setToolTip(tr("Rise and settling time, overshoot and peak of the current curve"));
  MenuAction("PhaseDegrees1")->setText(tr("&Phase in degrees"));
  findChild<QMenu*>("ViewMenu")->setTitle(tr("&View"));
  findChild<QMenu*>("FileMenu")->setTitle(tr("&File"));
  findChild<QMenu*>("CommentsMenu")->setTitle(tr("Comme&nts"));
  const std::pair<const char*, QString> buttons[] = {{"ZoomButton", tr("Zoom")},
                                                     {"ZoomOutButton", tr("Zoom out")},
                                                     {"SolveButton", tr("&Solve")},
                                                     {"CreateButton", tr("C&reate")},
                                                     {"DestroyButton", tr("Des&troy")},
                                                     {"ArithmeticButton", tr("&Arithmetic")},
                                                     {"PointsButton", tr("&Points")},
                                                     {"CommentsButton", tr("&Comments")},
                                                     {"NormaliseButton", tr("&Normalis")},
                                                     {"DeleteButton", tr("&Delete")},
                                                     {"EscButton", tr("&Esc")}};
  for (const auto& [name, text] : buttons) findChild<QPushButton*>(name)->setText(text);
  findChild<QLabel*>("CurveLabel")->setText(tr("Curve"));
  zoomButton_->setToolTip(tr("Drag a rectangle over the plot to look at it closer"));
  zoomOutButton_->setToolTip(tr("Back to the curve before the last zoom"));
  upDown_->setToolTip(tr("Point cursor"));
  titlePad_->setWindowTitle(tr("Title"));
  mainPad_->setWindowTitle(tr("Main Comments"));
  UpdateWindowTitle();
  // Slot captions are refreshed here too, because an empty slot shows the translated "Empty".
  UpdateSlotButtons();
}

void TFormGraphPg::UpdateWindowTitle() {
  // The model's title is trimmed, so "  step " gives "Graph viewer - step".
  setWindowTitle(tr("Graph viewer") + " - " + QString::fromStdString(model_.Title()).trimmed());
}

void TFormGraphPg::changeEvent(QEvent* event) {
  // Qt sends LanguageChange when a translator is installed, and every text is then set again.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void TFormGraphPg::CreateWidgets() {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  // Button strip: the five slots, zoom and zoom-out, the scale captions.
  auto* strip = new QHBoxLayout;
  strip->setSpacing(3);
  // Slots are numbered from 1, so slot s is slotButtons_[s - 1].
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    auto* button = new SlotButton(slot);
    connect(button, &QPushButton::clicked, this, [this, slot] { SelectSlot(slot); });
    // A double click selects the slot and then acts as if Enter had been typed.
    connect(button, &SlotButton::doubleClicked, this, [this](int s) {
      SelectSlot(s);
      PressKey(Enter);
    });
    slotButtons_.push_back(button);
    strip->addWidget(button);
  }
  strip->addSpacing(6);
  zoomButton_ = new QPushButton;
  zoomButton_->setObjectName("ZoomButton");
  zoomButton_->setCheckable(true);
  zoomOutButton_ = new QPushButton;
  zoomOutButton_->setObjectName("ZoomOutButton");
  // Zoom out stays disabled until Sync finds that the model can zoom out.
  zoomOutButton_->setEnabled(false);
  for (QPushButton* b : {zoomButton_, zoomOutButton_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(62, 38);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    strip->addWidget(b);
  }
  connect(zoomOutButton_, &QPushButton::clicked, this, &TFormGraphPg::ZoomOutClick);
  strip->addSpacing(6);
  auto* scales = new QVBoxLayout;
  scales->setSpacing(0);
  QFont scaleFont("DejaVu Sans Mono");
  scaleFont.setStyleHint(QFont::Monospace);
  scaleFont.setPointSize(8);
  scaleX_ = new QLabel("Scale(X) ");
  scaleY_ = new QLabel("Scale(Y) ");
  scaleX_->setObjectName("ScaleX");
  scaleY_->setObjectName("ScaleY");
  for (QLabel* label : {scaleX_, scaleY_}) {
    label->setFont(scaleFont);
    // Each label is made wide enough for a caption of the form "Scale(X) = X * 1.0E-0006" plus 4
    // pixels.
    label->setMinimumWidth(QFontMetrics(scaleFont).horizontalAdvance("Scale(X) = X * 1.0E-0006") +
                           4);
    scales->addWidget(label);
  }
  strip->addLayout(scales);
  strip->addStretch(1);
  layout->addLayout(strip);

  // The picture on a black scroll box, the zoom overlay over its plot area.
  picture_ = new PlotPicture(QSize(kPictureWidth, kPictureHeight));
  picture_->setObjectName("Picture");
  // StrongFocus lets the picture hold the keyboard focus that viewing keys are typed into.
  picture_->setFocusPolicy(Qt::StrongFocus);
  // A click on the plot puts the point cursor on the nearest point of the current curve.
  connect(picture_, &PlotPicture::clicked, this, [this](QPoint at) {
    // The click comes in picture pixels, and the model picks the nearest point. The empty reply
    // just makes Apply redraw.
    model_.MoveCursorNear(at.x(), at.y());
    Apply({});
  });
  overlay_ = new ZoomOverlay(picture_);
  connect(overlay_, &ZoomOverlay::rectangleChosen, this, &TFormGraphPg::ZoomRectangleChosen);
  // Sync sets this button from the model with its signals blocked, so only the user's toggles
  // reach the model.
  connect(zoomButton_, &QPushButton::toggled, this, [this](bool down) {
    model_.SetZoomTool(down);
    Sync();
  });
  scroll_ = new QScrollArea;
  scroll_->setObjectName("PictureBox");
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Window);
  QPalette black = scroll_->palette();
  black.setColor(QPalette::Window, Qt::black);
  scroll_->setPalette(black);
  scroll_->setAutoFillBackground(true);
  scroll_->setWidget(picture_);
  layout->addWidget(scroll_, 1);

  // The additional panel: arithmetic and comments, each shown on demand.
  additionalPanel_ = new QWidget;
  additionalPanel_->setObjectName("AdditionalPanel");
  auto* additional = new QHBoxLayout(additionalPanel_);
  additional->setContentsMargins(0, 0, 0, 0);
  arithmeticPanel_ = new QWidget;
  arithmeticPanel_->setObjectName("ArithmeticPanel");
  auto* arithmetic = new QHBoxLayout(arithmeticPanel_);
  arithmetic->setContentsMargins(0, 0, 0, 0);
  // Combo row i stands for slot i + 1, which SolveClick relies on.
  const QStringList slotNames{"1", "2", "3", "4", "5"};
  firstOperand_ = new QComboBox;
  firstOperand_->setObjectName("FirstOperand");
  firstOperand_->addItems(slotNames);
  operator_ = new QComboBox;
  operator_->setObjectName("Operator");
  operator_->addItems({"+", "-", "*", "/"});
  secondOperand_ = new QComboBox;
  secondOperand_->setObjectName("SecondOperand");
  secondOperand_->addItems(slotNames);
  solveButton_ = new QPushButton;
  solveButton_->setObjectName("SolveButton");
  connect(solveButton_, &QPushButton::clicked, this, &TFormGraphPg::SolveClick);
  auto* curveLabel = new QLabel;
  curveLabel->setObjectName("CurveLabel");
  arithmetic->addWidget(curveLabel);
  for (QWidget* w :
       std::initializer_list<QWidget*>{firstOperand_, operator_, secondOperand_, solveButton_})
    arithmetic->addWidget(w);
  commentsPanel_ = new QWidget;
  commentsPanel_->setObjectName("CommentsPanel");
  auto* comments = new QHBoxLayout(commentsPanel_);
  comments->setContentsMargins(0, 0, 0, 0);
  auto* create = new QPushButton;
  create->setObjectName("CreateButton");
  connect(create, &QPushButton::clicked, this, &TFormGraphPg::CreateClick);
  commentEdit_ = new QLineEdit;
  commentEdit_->setObjectName("CommentEdit");
  commentEdit_->setMinimumWidth(180);
  // textEdited fires only when the user types. The setText in SelectComment and clear() in
  // DestroyClick therefore do not write back into the model.
  connect(commentEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetCommentText(text.toStdString());
    SyncComments();
  });
  auto* destroy = new QPushButton;
  destroy->setObjectName("DestroyButton");
  connect(destroy, &QPushButton::clicked, this, &TFormGraphPg::DestroyClick);
  comments->addWidget(create);
  comments->addWidget(commentEdit_, 1);
  comments->addWidget(destroy);
  additional->addWidget(arithmeticPanel_);
  additional->addSpacing(12);
  additional->addWidget(commentsPanel_, 1);
  additional->addStretch(0);
  arithmeticPanel_->hide();
  commentsPanel_->hide();
  // The panels stay hidden until the Arithmetic or Comments button is toggled.
  additionalPanel_->hide();
  layout->addWidget(additionalPanel_);

  // Bottom strip.
  auto* bottom = new QHBoxLayout;
  // Bottom-strip buttons never take focus, so typed keys stay with the picture.
  auto button = [&](const char* name, bool checkable) {
    auto* b = new QPushButton;
    b->setObjectName(name);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(b);
    return b;
  };
  arithmeticButton_ = button("ArithmeticButton", true);
  connect(arithmeticButton_, &QPushButton::toggled, this, &TFormGraphPg::ArithmeticClick);
  connect(button("PointsButton", false), &QPushButton::clicked, this, &TFormGraphPg::PointsClick);
  commentsButton_ = button("CommentsButton", true);
  connect(commentsButton_, &QPushButton::toggled, this, &TFormGraphPg::CommentsClick);
  normaliseButton_ = button("NormaliseButton", true);
  // clicked passes the new checked state. Sync then resets the check from the model's normalise
  // flag.
  connect(normaliseButton_, &QPushButton::clicked, this, &TFormGraphPg::NormalisClick);
  upDown_ = new CursorUpDown;
  upDown_->setEnabled(false);
  // Spin steps reach the viewing as Up or Down keys.
  connect(upDown_, &CursorUpDown::stepped, this, [this](bool up) { PressKey(up ? Up : Down); });
  bottom->addWidget(upDown_);
  connect(button("DeleteButton", false), &QPushButton::clicked, this, [this] { PressKey(Delete); });
  connect(button("EscButton", false), &QPushButton::clicked, this, [this] { PressKey(Esc); });
  bottom->addStretch(1);
  layout->addLayout(bottom);

  setCentralWidget(central);
}

void TFormGraphPg::CreateMenus() {
  // Every action is kept in actions_, so MenuAction can find it and RetranslateUi can set its
  // text.
  auto add = [this](QMenu* menu, const char* name, auto handler) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    actions_.push_back(a);
    return a;
  };
  QMenu* file = menuBar()->addMenu(QString());
  file->setObjectName("FileMenu");
  add(file, "Open1", [this] { Open1Click(); });
  add(file, "Save1", [this] { Save1Click(); });
  add(file, "SaveAs1", [this] { SaveAs1Click(); });
  add(file, "SavePicture1", [this] { SavePicture1Click(); });
  file->addSeparator();
  add(file, "PrintPreview1", [this] { PrintPreview1Click(); });
  add(file, "PrinterSetup1", [this] { PrinterSetup1Click(); });
  add(file, "Print1", [this] { Print1Click(); });
  file->addSeparator();
  // Exit goes through close(), so closeEvent closes the model and winds up.
  add(file, "Exit1", [this] { close(); });
  QMenu* comments = menuBar()->addMenu(QString());
  comments->setObjectName("CommentsMenu");
  add(comments, "Create1", [this] { CreateClick(); });
  add(comments, "Destroy1", [this] { DestroyClick(); });
  add(comments, "Title1", [this] {
    titlePad_->show();
    titlePad_->raise();
  });
  add(comments, "MainComments1", [this] {
    mainPad_->show();
    mainPad_->raise();
  });
  add(comments, "Font1", [this] { FontClick(); });
  // Scale is an action on the menu bar itself, not a menu.
  QAction* scale = menuBar()->addAction(QString());
  scale->setObjectName("Scale1");
  connect(scale, &QAction::triggered, this, &TFormGraphPg::ScaleClick);
  actions_.push_back(scale);
  QMenu* view = menuBar()->addMenu(QString());
  view->setObjectName("ViewMenu");
  QAction* values = add(view, "ValueLabels1", [this] {
    // The action's checked state is read after the toggle. Sync later sets it from the model with
    // signals blocked.
    model_.SetValueLabels(MenuAction("ValueLabels1")->isChecked());
    Apply({});
  });
  values->setCheckable(true);
  add(view, "Characteristics1", [this] { CharacteristicsClick(); });
  QAction* degrees = add(view, "PhaseDegrees1", [this] {
    model_.SetPhaseInDegrees(MenuAction("PhaseDegrees1")->isChecked());
    Apply({});
  });
  degrees->setCheckable(true);
}

QAction* TFormGraphPg::MenuAction(const QString& name) const {
  // A linear search by object name, which returns nullptr when no action matches.
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TFormGraphPg::SetPointsFolder(const QString& folder) {
  model_.SetPointsFolder(folder.toStdString());
}

const QImage& TFormGraphPg::Picture() const { return picture_->Image(); }
QWidget* TFormGraphPg::PictureWidget() const { return picture_; }

std::vector<CommentLabel*> TFormGraphPg::Comments() const {
  // Only direct children of the picture are searched. The zoom overlay is one, but it is not a
  // CommentLabel.
  const auto found = picture_->findChildren<CommentLabel*>(Qt::FindDirectChildrenOnly);
  return std::vector<CommentLabel*>(found.begin(), found.end());
}

QString TFormGraphPg::ZoomFile(int level) {
  return QString::fromStdString(GraphViewing::ZoomFileIn(InstanceTempFolder(), level));
}

// --- the viewing --------------------------------------------------------------------------------

void TFormGraphPg::Start(const GraphRequest& request) {
  // shown_ is set before the model starts, so that Apply's close check and closeEvent's wind-up
  // take effect. If the viewing ends at once, WindUp clears shown_ and Viewing skips its loop.
  shown_ = true;
  show();
  raise();
  activateWindow();
  picture_->setFocus();
  Apply(model_.Start(request));
}

int TFormGraphPg::Viewing(const GraphRequest& request) {
  Start(request);
  if (shown_) {
    QEventLoop loop;
    // The outer loop, if any, is saved and restored, so WindUp quits the innermost viewing's loop.
    QEventLoop* outer = std::exchange(loop_, &loop);
    loop.exec();
    loop_ = outer;
    // A viewing started over this one ended both.
    if (outer && !shown_) outer->quit();
  }
  // The application is quitting: its loops no longer wait, so the viewing ends.
  if (shown_) close();
  return model_.ExitCode();
}

void TFormGraphPg::PressKey(int key) {
  // Keys are ignored once the model has stopped viewing.
  if (!model_.IsViewing()) return;
  Apply(model_.Press(key));
}

void TFormGraphPg::Apply(ViewerReply reply) {
  // An asked question replaces the reply with the answer's reply, so only the last reply's message
  // and write error are shown. A cancelled dialog leaves an empty reply and ends the loop.
  while (reply.ask != FileQuestion::None) {
    const FileQuestion ask = reply.ask;
    const QString path = ask == FileQuestion::Open ? AskOpenName() : AskSaveName();
    reply = {};
    if (!path.isEmpty())
      reply = ask == FileQuestion::Open ? model_.Open(path.toStdString())
                                        : model_.SaveAs(path.toStdString());
  }
  // Sync runs before the messages, so the window is up to date behind any message box.
  Sync();
  // The system's messages in the interface language.
  auto shown = [this](const std::string& text) {
    return QString::fromStdString(TranslateMessage(text, language_));
  };
  if (!reply.message.empty()) ShowMessage(shown(reply.message));
  if (!reply.unwrittenFile.empty())
    ShowMessage(tr("The points could not be written to %1: %2")
                    .arg(QDir::toNativeSeparators(QString::fromStdString(reply.unwrittenFile)),
                         shown(reply.writeError)));
  // Once the model has stopped viewing, for example after a key that ends it, the window closes.
  // shown_ keeps a window that was never started from closing.
  if (shown_ && !model_.IsViewing()) close();
}

void TFormGraphPg::closeEvent(QCloseEvent* event) {
  // The model is closed on every close. WindUp runs only while shown_ is set, so a second close
  // does not repeat it.
  model_.Close();
  if (shown_) WindUp();
  QMainWindow::closeEvent(event);
}

void TFormGraphPg::WindUp() {
  shown_ = false;
  // The table and pads are windows of their own, so they are hidden or closed here. Quitting loop_
  // lets Viewing return.
  pointsTable_->hide();
  titlePad_->close();
  mainPad_->close();
  commentEdit_->clear();
  Sync();
  if (loop_) loop_->quit();
}

// --- keys ---------------------------------------------------------------------------------------

bool TFormGraphPg::eventFilter(QObject* watched, QEvent* event) {
  // The picture takes the size of the scroll area's visible room, and Sync redraws at that size.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    // The picture fills the window: the plot grows with it.
    const QSize room = scroll_->viewport()->size();
    model_.SetPictureSize(room.width(), room.height());
    Sync();
  }
  // Keys are handled only while viewing, and only for widgets in this window. The points table and
  // the pads keep their keys.
  if (event->type() == QEvent::KeyPress && model_.IsViewing()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && KeyDown(widget, static_cast<QKeyEvent*>(event)))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TFormGraphPg::KeyDown(QWidget* receiver, QKeyEvent* event) {
  // Typing into the comment field and the arithmetic selectors stays theirs.
  const QWidget* focus = QApplication::focusWidget();
  // When either the focus widget or the receiver is one of these editors, or inside one, the key
  // is left to it.
  for (const QWidget* own : std::initializer_list<const QWidget*>{commentEdit_, firstOperand_,
                                                                  operator_, secondOperand_})
    for (const QWidget* w : {focus, static_cast<const QWidget*>(receiver)})
      if (w && (w == own || own->isAncestorOf(w))) return false;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Toggling the Arithmetic or Comments button shows or hides its panel through the toggled
  // connections.
  if (ctrl && event->key() == Qt::Key_A) {
    arithmeticButton_->toggle();
    return true;
  }
  if (ctrl && event->key() == Qt::Key_C) {
    commentsButton_->toggle();
    return true;
  }
  // The viewing has no Ctrl moves; F12 acts as Enter.
  const EngineKey key =
      ToEngineKey(event->key(), event->modifiers() & ~Qt::ControlModifier, event->text());
  const int code = key.code == F12 ? Enter : key.code;
  // A zero code is a key the viewing does not know, so Qt delivers it normally.
  if (code == 0) return false;
  PressKey(code);
  return true;
}

// --- picture and slots --------------------------------------------------------------------------

void TFormGraphPg::Sync() {
  const QSize size(model_.PictureWidth(), model_.PictureHeight());
  const double ratio = devicePixelRatioF();
  // The plot is redrawn when the revision changed or the image size differs from the picture size
  // times the ratio. For example, a 600 by 400 picture at ratio 1.5 needs a 900 by 600 image, so
  // moving to a screen with another ratio redraws.
  if (drawnRevision_ != model_.Revision() || plot_.size() != size * ratio) {
    // Drawn at the screen's pixel density, so lines and labels stay sharp.
    plot_ = QImage(size * ratio, QImage::Format_RGB32);
    plot_.setDevicePixelRatio(ratio);
    plot_.fill(Qt::black);
    QPainter painter(&plot_);
    QtCanvas canvas(painter);
    model_.Draw(canvas);
    drawnRevision_ = model_.Revision();
    // The picture and overlay are resized only together with a redraw.
    picture_->SetPictureSize(size);
    overlay_->SetPictureSize(size);
  }
  {
    // Signals are blocked so that setting the check does not run the action's handler and reapply
    // it to the model.
    const QSignalBlocker quiet(MenuAction("ValueLabels1"));
    MenuAction("ValueLabels1")->setChecked(model_.ValueLabels());
  }
  // The scale captions show only while the ticks are multiples of them.
  scaleX_->setText(QString::fromStdString(model_.ScaleText(Axis::X)));
  scaleY_->setText(QString::fromStdString(model_.ScaleText(Axis::Y)));
  // An empty caption hides its label.
  scaleX_->setVisible(!scaleX_->text().isEmpty());
  scaleY_->setVisible(!scaleY_->text().isEmpty());
  UpdateWindowTitle();
  UpdateSlotButtons();
  upDown_->setEnabled(model_.CursorEnabled());
  zoomOutButton_->setEnabled(model_.ZoomOutEnabled());
  {
    const QSignalBlocker quiet(zoomButton_);
    zoomButton_->setChecked(model_.ZoomToolDown());
  }
  // The overlay's mouse handling follows the model's zoom tool. If the tool is released during a
  // drag, the drag ends.
  overlay_->SetActive(model_.ZoomToolDown());
  normaliseButton_->setChecked(model_.engine().normalise);
  ShowPicture();
  if (pointsTable_->isVisible()) {
    // The table is refilled only when the data or the current slot changed since the last fill.
    // The cursor's row is selected on every Sync.
    if (tableRevision_ != model_.Revision() || tableSlot_ != model_.CurrentSlot())
      RefreshPointsTable();
    if (model_.CursorActive()) pointsTable_->SelectRow(model_.CursorIndex());
  }
  SyncComments();
}

void TFormGraphPg::ShowPicture() {
  const PointCursorMark mark = model_.CursorMark();
  // With no cursor shown, the plot is shown unchanged.
  if (!mark.shown) {
    picture_->Image() = plot_;
    picture_->update();
    return;
  }
  const int left = PlotEngine::kLeft, top = PlotEngine::kTop;
  const int right = model_.PlotRight(), bottom = model_.PlotBottom();
  QImage shown = plot_;
  QPainter painter(&shown);
  // Exclusive or: the cross-hair shows on every colour and the curve shows through it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QColor(255, 255, 255));
  // Each line is drawn only when the cursor lies within the plot area on its axis.
  if (mark.x >= left && mark.x <= right) painter.drawLine(mark.x, top, mark.x, bottom);
  if (mark.y >= top && mark.y <= bottom) painter.drawLine(left, mark.y, right, mark.y);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(11);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  auto readout = [&](const QString& text, int boxLeft, int boxTop) {
    const QRect box(boxLeft, boxTop, metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    painter.fillRect(box, QColor(0, 0, 128));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
  };
  const QString xText = QString::fromStdString(mark.xText);
  const QString yText = QString::fromStdString(mark.yText);
  const int xWidth = metrics.horizontalAdvance(xText) + 6;
  // The X readout is centred under the cursor, just below the plot, and kept inside the plot's
  // width. For example, mark.x 100 with a 60-wide box starts at 70 unless that is left of the
  // plot. The Y readout sits at x 1, centred on the cursor and kept between 0 and the plot's
  // bottom.
  readout(xText, std::clamp(mark.x - xWidth / 2, left, right - xWidth), bottom + 2);
  readout(yText, 1, std::clamp(mark.y - metrics.height() / 2, 0, bottom - metrics.height()));
  painter.end();
  picture_->Image() = shown;
  picture_->update();
}

void TFormGraphPg::UpdateSlotButtons() {
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = model_.engine().Slot(slot);
    // A caption the system gave the curve ("Indicator") in the interface language.
    const auto named = curveNames_.find(curve.caption);
    // An empty slot shows "Empty". Otherwise the caption is looked up in curveNames_ first, and
    // failing that in the message catalog.
    slotButtons_[slot - 1]->setText(
        curve.Empty() ? tr("Empty")
        : named != curveNames_.end()
            ? QString::fromStdString(named->second)
            : QString::fromStdString(TranslateMessage(curve.caption, language_)));
    slotButtons_[slot - 1]->setToolTip(curve.Empty() ? QString()
                                                     : tr("%n point(s)", nullptr, curve.Count()));
  }
  // Checking the current slot's button unchecks the others, since the buttons are auto-exclusive.
  slotButtons_[model_.CurrentSlot() - 1]->setChecked(true);
}

void TFormGraphPg::SelectSlot(int slot) {
  model_.SelectSlot(slot);
  Apply({});
}

void TFormGraphPg::RefreshPointsTable() {
  // The revision and slot are remembered for Sync's refresh check.
  pointsTable_->Fill(model_.engine().Slot(model_.CurrentSlot()));
  tableRevision_ = model_.Revision();
  tableSlot_ = model_.CurrentSlot();
}

void TFormGraphPg::PointsClick() {
  RefreshPointsTable();
  pointsTable_->show();
  pointsTable_->raise();
  // With the table now visible, Sync selects the cursor's row.
  Sync();
}

void TFormGraphPg::MovePointCursorTo(int index) {
  model_.MoveCursorTo(index);
  Apply({});
}

// --- zoom ---------------------------------------------------------------------------------------

void TFormGraphPg::ZoomRectangleChosen(QRect rectangle) {
  // right() and bottom() are QRect's inclusive edges, in picture pixels.
  Apply(model_.ZoomInto(rectangle.left(), rectangle.top(), rectangle.right(), rectangle.bottom()));
}

void TFormGraphPg::ZoomOutClick() { Apply(model_.ZoomOut()); }

// --- arithmetic, axes, normalise ----------------------------------------------------------------

void TFormGraphPg::SolveClick() {
  // Combo rows are 0-based and slots 1-based. The operator index is clamped to 0..3, so a combo
  // with no current item (-1) gives Add.
  Apply(model_.Solve(firstOperand_->currentIndex() + 1,
                     kOperators[std::clamp(operator_->currentIndex(), 0, 3)],
                     secondOperand_->currentIndex() + 1));
}

void TFormGraphPg::ArithmeticClick(bool shown) {
  arithmeticPanel_->setVisible(shown);
  // The outer panel stays visible while either sub-panel is on.
  additionalPanel_->setVisible(shown || commentsButton_->isChecked());
}

void TFormGraphPg::CommentsClick(bool shown) {
  commentsPanel_->setVisible(shown);
  additionalPanel_->setVisible(shown || arithmeticButton_->isChecked());
}

void TFormGraphPg::ScaleClick() {
  AxesDialog dialog(this);
  dialog.Load(model_.engine().xAxis, model_.engine().yAxis);
  if (dialog.exec() != QDialog::Accepted) return;
  AxisSettings x, y;
  // The fields are read again even though accept has already checked them.
  if (!dialog.Read(x, y)) return;
  model_.SetAxes(x, y);
  Apply({});
}

void TFormGraphPg::NormalisClick(bool on) {
  model_.SetNormalise(on);
  Apply({});
}

void TFormGraphPg::CharacteristicsClick() {
  // Nothing happens unless the current slot holds a curve.
  if (!model_.CurrentHoldsCurve()) return;
  bool ok = false;
  // The band is asked in percent, from 0.01 to 99 with two decimals, starting from the last value
  // used. The model receives a fraction, so 2 becomes 0.02.
  const double band = QInputDialog::getDouble(this, tr("Step characteristics"),
                                              tr("Settling band, % of the final value:"),
                                              settlingBand_, 0.01, 99, 2, &ok);
  if (!ok) return;
  settlingBand_ = band;
  QStringList lines;
  for (const std::string& line : model_.Characteristics(band / 100))
    lines << QString::fromStdString(TranslateMessage(line, language_));
  // The picture is brought up to date before the results are shown.
  Apply({});
  ShowMessage(lines.join('\n'));
}

void TFormGraphPg::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
  box.exec();
}

// --- comments -----------------------------------------------------------------------------------

void TFormGraphPg::SyncComments() {
  // Labels are matched to the model's comments by number. A match is reused and gets new text only
  // when its text changed. A comment without a label gets a new one on the picture.
  std::vector<CommentLabel*> unused = Comments();
  std::vector<CommentLabel*> shown;
  for (const ViewerComment& comment : model_.Comments()) {
    const QString text = QString::fromStdString(comment.text);
    const auto found = std::find_if(unused.begin(), unused.end(), [&](CommentLabel* label) {
      return label->Number() == comment.number;
    });
    CommentLabel* label = nullptr;
    if (found != unused.end()) {
      label = *found;
      unused.erase(found);
      if (label->text() != text) label->SetText(text);
    } else {
      label = new CommentLabel(comment.number, text, commentFont_, picture_);
      connect(label, &CommentLabel::pressed, this, &TFormGraphPg::SelectComment);
      connect(label, &CommentLabel::dragged, this, &TFormGraphPg::MoveComment);
      label->show();
      label->raise();
    }
    shown.push_back(label);
  }
  // A label left unmatched belongs to a comment the model no longer has.
  for (CommentLabel* label : unused) delete label;
  // A text measured anew may move its comment back inside the picture.
  for (CommentLabel* label : shown)
    model_.SetCommentSize(label->Number(), label->width(), label->height());
  // shown follows the order of model_.Comments(), so index i pairs each label with its comment.
  // Positions are read after SetCommentSize, which may change them.
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i]->move(model_.Comments()[i].x, model_.Comments()[i].y);
}

void TFormGraphPg::CreateClick() {
  // The model assigns the number, and the default text uses the model's next number. SyncComments
  // creates the label so that it can be selected.
  const int number =
      model_.CreateComment(tr("Comment %1").arg(model_.NextCommentNumber()).toStdString());
  SyncComments();
  for (CommentLabel* label : Comments())
    if (label->Number() == number) SelectComment(label);
}

void TFormGraphPg::SelectComment(CommentLabel* label) {
  model_.SelectComment(label->Number());
  // setText does not emit textEdited, so the model's text is not written back.
  commentEdit_->setText(label->text());
  // Checking the button shows the comments panel through its toggled handler.
  if (!commentsButton_->isChecked()) commentsButton_->setChecked(true);
  commentEdit_->setFocus();
  commentEdit_->selectAll();
}

void TFormGraphPg::MoveComment(CommentLabel* label, QPoint topLeft) {
  // The model decides where the comment goes, and SyncComments moves the label there.
  model_.MoveComment(label->Number(), topLeft.x(), topLeft.y());
  SyncComments();
}

void TFormGraphPg::DestroyClick() {
  // The model destroys its selected comment. SyncComments then deletes that comment's label.
  model_.DestroyComment();
  commentEdit_->clear();
  SyncComments();
}

void TFormGraphPg::FontClick() {
  CommentLabel* selected = nullptr;
  for (CommentLabel* label : Comments())
    if (label->Number() == model_.SelectedComment()) selected = label;
  bool ok = false;
  const QFont chosen =
      QFontDialog::getFont(&ok, selected ? selected->font() : commentFont_, this, tr("Font"));
  if (!ok) return;
  // The chosen font becomes the font for new comments and is applied to the selected label only.
  // SyncComments then reports the label's new size to the model.
  commentFont_ = chosen;
  if (selected) selected->SetFont(chosen);
  SyncComments();
}

}  // namespace veltan
