#include "graphs/forms/TFormGraphPg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "graphs/CurveArithmetic.h"
#include "graphs/forms/GraphViewerParts.h"
#include "graphs/forms/TPntGridForm.h"
#include "platform/Folders.h"
#include "platform/VectorState.h"
#include "platform/qt/QtCanvas.h"

namespace veltan {

namespace {

using namespace ViewerKey;

constexpr CurveOperator kOperators[4] = {CurveOperator::Add, CurveOperator::Subtract,
                                         CurveOperator::Multiply, CurveOperator::Divide};

}  // namespace

TFormGraphPg::TFormGraphPg(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("TFormGraphPg");
  // The caller waits for the viewing: nothing else of the program may change meanwhile.
  setWindowModality(Qt::ApplicationModal);
  commentFont_ = QFont("DejaVu Sans", 10);
  plot_ = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  plot_.fill(Qt::black);
  CreateWidgets();
  CreateMenus();
  pointsTable_ = new TPntGridForm(this);
  connect(pointsTable_, &TPntGridForm::rowClicked, this, &TFormGraphPg::MovePointCursorTo);
  connect(pointsTable_, &TPntGridForm::viewerRequested, this, [this] {
    raise();
    activateWindow();
    picture_->setFocus();
  });
  titlePad_ = new TextPad(QString(), this);
  mainPad_ = new TextPad(QString(), this);
  titlePad_->setObjectName("TitlePad");
  mainPad_->setObjectName("MainTextPad");
  qApp->installEventFilter(this);
  RetranslateUi();
  resize(700, 555);
}

void TFormGraphPg::RetranslateUi() {
  const std::pair<const char*, QString> actions[] = {{"Open1", tr("&Open...")},
                                                     {"Save1", tr("&Save")},
                                                     {"SaveAs1", tr("Save &As...")},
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
  for (const auto& [name, text] : actions) MenuAction(name)->setText(text);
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
  UpdateSlotButtons();
}

void TFormGraphPg::UpdateWindowTitle() {
  setWindowTitle(tr("Graph viewer") + " - " + QString::fromStdString(engine_.Title()).trimmed());
}

void TFormGraphPg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

TFormGraphPg::~TFormGraphPg() {
  qApp->removeEventFilter(this);
  for (int level = 1; level <= deepestZoomFile_; ++level) QFile::remove(ZoomFile(level));
}

void TFormGraphPg::CreateWidgets() {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  // Button strip: the five slots, zoom and zoom-out, the scale captions.
  auto* strip = new QHBoxLayout;
  strip->setSpacing(3);
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    auto* button = new SlotButton(slot);
    connect(button, &QPushButton::clicked, this, [this, slot] { SelectSlot(slot); });
    connect(button, &SlotButton::doubleClicked, this, [this](int s) {
      SelectSlot(s);
      PostKey(Enter);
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
  picture_->setFocusPolicy(Qt::StrongFocus);
  overlay_ = new ZoomOverlay(picture_);
  connect(overlay_, &ZoomOverlay::rectangleChosen, this, &TFormGraphPg::ZoomRectangleChosen);
  connect(zoomButton_, &QPushButton::toggled, overlay_, &ZoomOverlay::SetActive);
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
  connect(commentEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (selectedComment_) selectedComment_->SetText(text);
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
  additionalPanel_->hide();
  layout->addWidget(additionalPanel_);

  // Bottom strip.
  auto* bottom = new QHBoxLayout;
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
  connect(normaliseButton_, &QPushButton::clicked, this, &TFormGraphPg::NormalisClick);
  upDown_ = new CursorUpDown;
  upDown_->setEnabled(false);
  connect(upDown_, &CursorUpDown::stepped, this, [this](bool up) { PostKey(up ? Up : Down); });
  bottom->addWidget(upDown_);
  connect(button("DeleteButton", false), &QPushButton::clicked, this, [this] { PostKey(Delete); });
  connect(button("EscButton", false), &QPushButton::clicked, this, [this] { PostKey(Esc); });
  bottom->addStretch(1);
  layout->addLayout(bottom);

  setCentralWidget(central);
  UpdateSlotButtons();
  ShowPicture();
}

void TFormGraphPg::CreateMenus() {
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
  file->addSeparator();
  add(file, "PrintPreview1", [this] { PrintPreview1Click(); });
  add(file, "PrinterSetup1", [this] { PrinterSetup1Click(); });
  add(file, "Print1", [this] { Print1Click(); });
  file->addSeparator();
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
  QAction* scale = menuBar()->addAction(QString());
  scale->setObjectName("Scale1");
  connect(scale, &QAction::triggered, this, &TFormGraphPg::ScaleClick);
  actions_.push_back(scale);
}

QAction* TFormGraphPg::MenuAction(const QString& name) const {
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TFormGraphPg::SetLanguage(Language language) {
  language_ = language;
  engine_.language = language;
}

const QImage& TFormGraphPg::Picture() const { return picture_->Image(); }
QWidget* TFormGraphPg::PictureWidget() const { return picture_; }

std::vector<CommentLabel*> TFormGraphPg::Comments() const {
  const auto found = picture_->findChildren<CommentLabel*>(Qt::FindDirectChildrenOnly);
  return std::vector<CommentLabel*>(found.begin(), found.end());
}

QString TFormGraphPg::ZoomFile(int level) {
  return QDir(QString::fromStdString(PrivateTempFolder()))
      .filePath(QString("mpoint%1.pnt").arg(level));
}

bool TFormGraphPg::CurrentHoldsCurve() const { return !engine_.Slot(engine_.current).Empty(); }

// --- the viewing --------------------------------------------------------------------------------

void TFormGraphPg::PostKey(int key) {
  if (depth_ == 0 || key == 0) return;
  pendingKey_ = key;
  if (waitLoop_) waitLoop_->quit();
}

int TFormGraphPg::WaitForKey() {
  while (pendingKey_ == 0 && !closed_) {
    QEventLoop loop;
    QEventLoop* outer = std::exchange(waitLoop_, &loop);
    const int code = loop.exec();
    waitLoop_ = outer;
    // The application is quitting: its loops no longer wait, so the viewing ends.
    if (code != 0 && pendingKey_ == 0) closed_ = true;
  }
  return std::exchange(pendingKey_, 0);
}

int TFormGraphPg::Viewing(const GraphRequest& request) {
  const bool outermost = depth_ == 0;
  if (outermost) {
    closed_ = false;
    show();
    raise();
    activateWindow();
    picture_->setFocus();
  }
  ++depth_;
  engine_.language = language_;
  try {
    engine_.Load(request);
  } catch (const std::exception& error) {
    // A value beyond the 6-byte range: nothing of the request is shown.
    engine_.Load(GraphRequest{request.plotKind, request.drawingMode, {}});
    ShowMessage(QString::fromStdString(error.what()));
  }
  UpdateWindowTitle();
  pendingKey_ = 0;
  RedrawPicture();
  SelectSlot(1);
  int exitKey = Esc;
  while (!closed_) {
    const int key = WaitForKey();
    if (closed_) break;
    bool leave = false;
    try {
      leave = HandleKey(key);
      if (arithmeticPending_ && !cursorActive_) {
        arithmeticPending_ = false;
        Arithmetic();
      }
    } catch (const std::exception& error) {
      ShowMessage(QString::fromStdString(error.what()));
    }
    if (leave) {
      exitKey = key;
      break;
    }
  }
  --depth_;
  if (outermost) CloseViewer();
  return exitKey << 8;
}

bool TFormGraphPg::HandleKey(int key) {
  switch (key) {
    case Enter:
      if (CurrentHoldsCurve())
        SaveAs1Click();
      else
        Open1Click();
      RedrawPicture();
      break;
    case Redraw:
      RedrawPicture();
      break;
    case ZoomedOut:
      RedrawPicture();
      upDown_->setEnabled(true);
      break;
    case Tab:
    case Up:
    case Down:
      if (CurrentHoldsCurve()) {
        RunPointCursor(key);
        RedrawPicture();
      }
      break;
    case Left:
      SelectSlot(engine_.current == 1 ? kCurveSlots : engine_.current - 1);
      break;
    case Right:
      SelectSlot(engine_.current == kCurveSlots ? 1 : engine_.current + 1);
      break;
    case ZoomIn:
    case ZoomInCharacter:
      if (CurrentHoldsCurve()) {
        ZoomIntoRectangle();
        RedrawPicture();
      }
      break;
    case Delete:
      if (CurrentHoldsCurve()) {
        engine_.Slot(engine_.current).Clear();
        RedrawPicture();
        upDown_->setEnabled(false);
      } else {
        RefreshPointsTable();
      }
      break;
    case Esc:
    case Home:
    case PgUp:
    case End:
    case PgDn:
      return true;
    default:
      break;
  }
  return false;
}

void TFormGraphPg::CloseViewer() {
  engine_.xAxis = {};
  engine_.yAxis = {};
  engine_.normalise = false;
  normaliseButton_->setChecked(false);
  zoomButton_->setChecked(false);
  zoomLevel_ = 0;
  zoomOutButton_->setEnabled(false);
  for (int level = 1; level <= deepestZoomFile_; ++level) QFile::remove(ZoomFile(level));
  deepestZoomFile_ = 0;
  pointsTable_->hide();
  titlePad_->close();
  mainPad_->close();
  for (CommentLabel* label : Comments()) delete label;
  selectedComment_ = nullptr;
  lastComment_ = 0;
  commentEdit_->clear();
  cursorActive_ = false;
  cursorStart_ = -1;
  arithmeticPending_ = false;
  pendingKey_ = 0;
  closingByLoop_ = true;
  close();
  closingByLoop_ = false;
}

void TFormGraphPg::closeEvent(QCloseEvent* event) {
  if (depth_ > 0 && !closingByLoop_) {
    // The viewing ends and closes the window itself.
    closed_ = true;
    if (waitLoop_) waitLoop_->quit();
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// --- keys ---------------------------------------------------------------------------------------

bool TFormGraphPg::eventFilter(QObject* watched, QEvent* event) {
  // Every key typed anywhere in the window reaches the viewing first.
  if (event->type() == QEvent::KeyPress && depth_ > 0) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && KeyDown(widget, static_cast<QKeyEvent*>(event)))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TFormGraphPg::KeyDown(QWidget* receiver, QKeyEvent* event) {
  // Typing into the comment field and the arithmetic selectors stays theirs.
  const QWidget* focus = QApplication::focusWidget();
  for (const QWidget* own : std::initializer_list<const QWidget*>{commentEdit_, firstOperand_,
                                                                  operator_, secondOperand_})
    for (const QWidget* w : {focus, static_cast<const QWidget*>(receiver)})
      if (w && (w == own || own->isAncestorOf(w))) return false;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && event->key() == Qt::Key_A) {
    arithmeticButton_->toggle();
    return true;
  }
  if (ctrl && event->key() == Qt::Key_C) {
    commentsButton_->toggle();
    return true;
  }
  // Special keys as their legacy codes; F1..F10 are 59..68 and F12 acts as Enter.
  static constexpr std::pair<int, int> kSpecialKeys[] = {
      {Qt::Key_Tab, Tab},       {Qt::Key_PageUp, PgUp},   {Qt::Key_PageDown, PgDn},
      {Qt::Key_End, End},       {Qt::Key_Home, Home},     {Qt::Key_Left, Left},
      {Qt::Key_Up, Up},         {Qt::Key_Right, Right},   {Qt::Key_Down, Down},
      {Qt::Key_Insert, Insert}, {Qt::Key_Delete, Delete}, {Qt::Key_F12, Enter}};
  int code = 0;
  for (const auto& [key, legacy] : kSpecialKeys)
    if (event->key() == key) code = legacy;
  if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F10)
    code = 59 + (event->key() - Qt::Key_F1);
  if (code != 0) {
    PostKey(code);
    return true;
  }
  // A character becomes the key only when no special key waits.
  int character = 0;
  if (event->key() == Qt::Key_Escape)
    character = Esc;
  else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    character = Enter;
  else if (!event->text().isEmpty() && event->text()[0].unicode() < 256)
    character = event->text()[0].unicode();
  if (character == 0) return false;
  if (pendingKey_ == 0) PostKey(character);
  return true;
}

// --- picture and slots --------------------------------------------------------------------------

void TFormGraphPg::RedrawPicture() {
  {
    QPainter painter(&plot_);
    QtCanvas canvas(painter);
    engine_.Redraw(canvas, kPictureWidth, kPictureHeight);
  }
  bool anyCurve = false;
  for (int slot = 1; slot <= kCurveSlots; ++slot) anyCurve |= !engine_.Slot(slot).Empty();
  scaleX_->setText(anyCurve ? QString::fromStdString(engine_.ScaleCaption(Axis::X)) : "Scale(X) ");
  scaleY_->setText(anyCurve ? QString::fromStdString(engine_.ScaleCaption(Axis::Y)) : "Scale(Y) ");
  UpdateSlotButtons();
  if (cursorActive_)
    DrawPointCursor();
  else
    ShowPicture();
  if (pointsTable_ && pointsTable_->isVisible()) RefreshPointsTable();
}

void TFormGraphPg::ShowPicture() {
  picture_->Image() = plot_;
  picture_->update();
}

void TFormGraphPg::UpdateSlotButtons() {
  for (int slot = 1; slot <= kCurveSlots; ++slot) {
    const Curve& curve = engine_.Slot(slot);
    slotButtons_[slot - 1]->setText(curve.Empty() ? tr("Empty")
                                                  : QString::fromStdString(curve.caption));
    slotButtons_[slot - 1]->setToolTip(curve.Empty() ? QString()
                                                     : tr("%n point(s)", nullptr, curve.Count()));
  }
  slotButtons_[engine_.current - 1]->setChecked(true);
}

void TFormGraphPg::SelectSlot(int slot) {
  if (slot < 1 || slot > kCurveSlots) return;
  // The cross-hair belongs to the curve it was started on.
  if (cursorActive_ && slot != engine_.current) PostKey(Enter);
  engine_.current = slot;
  slotButtons_[slot - 1]->setChecked(true);
  upDown_->setEnabled(!engine_.Slot(slot).caption.empty());
  RefreshPointsTable();
}

void TFormGraphPg::RefreshPointsTable() { pointsTable_->Fill(engine_.Slot(engine_.current)); }

void TFormGraphPg::PointsClick() {
  RefreshPointsTable();
  pointsTable_->show();
  pointsTable_->raise();
}

// --- point cursor -------------------------------------------------------------------------------

void TFormGraphPg::RunPointCursor(int firstKey) {
  const int n = engine_.Slot(engine_.current).Count();
  cursorActive_ = true;
  if (cursorStart_ >= 0) {
    cursorIndex_ = std::min(cursorStart_, n - 1);
    cursorStart_ = -1;
  } else {
    cursorIndex_ = 0;
    StepPointCursor(firstKey);
  }
  DrawPointCursor();
  while (!closed_) {
    const int key = WaitForKey();
    // Enter leaves the cursor; so does Esc, which an axes or normalise change sends.
    if (closed_ || key == Enter || key == Esc) break;
    StepPointCursor(key);
    DrawPointCursor();
  }
  cursorActive_ = false;
  cursorX_.clear();
  cursorY_.clear();
}

void TFormGraphPg::StepPointCursor(int key) {
  const int n = engine_.Slot(engine_.current).Count();
  const int jump = static_cast<int>(std::lround(n / 10.0));
  if (key == Up)
    cursorIndex_ = std::min(cursorIndex_ + 1, n - 1);
  else if (key == Down)
    cursorIndex_ = std::max(cursorIndex_ - 1, 0);
  else if (key == Tab && cursorIndex_ < n - 1 - jump)
    cursorIndex_ += jump;
}

void TFormGraphPg::MovePointCursorTo(int index) {
  if (depth_ == 0 || !CurrentHoldsCurve() || index < 0) return;
  if (cursorActive_) {
    cursorIndex_ = std::min(index, engine_.Slot(engine_.current).Count() - 1);
    DrawPointCursor();
    return;
  }
  cursorStart_ = index;
  PostKey(Up);
}

void TFormGraphPg::DrawPointCursor() {
  const Curve& curve = engine_.Slot(engine_.current);
  if (curve.Empty()) {
    ShowPicture();
    return;
  }
  cursorIndex_ = std::clamp(cursorIndex_, 0, curve.Count() - 1);
  const double x = curve.x[cursorIndex_], y = curve.y[cursorIndex_];
  const int px = engine_.PixelX(engine_.Transform(x, Axis::X, engine_.current));
  const int py = engine_.PixelY(engine_.Transform(y, Axis::Y, engine_.current));
  const int left = PlotEngine::kLeft, top = PlotEngine::kTop;
  const int right = kPictureWidth - 5, bottom = kPictureHeight - 20;
  QImage shown = plot_;
  QPainter painter(&shown);
  // Exclusive or: the cross-hair shows on every colour and the curve shows through it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QColor(255, 255, 255));
  if (px >= left && px <= right) painter.drawLine(px, top, px, bottom);
  if (py >= top && py <= bottom) painter.drawLine(left, py, right, py);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  cursorX_ = QString::fromStdString(ShortScientific(x));
  cursorY_ = QString::fromStdString(ShortScientific(y));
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
  const int xWidth = metrics.horizontalAdvance(cursorX_) + 6;
  readout(cursorX_, std::clamp(px - xWidth / 2, left, right - xWidth), bottom + 2);
  readout(cursorY_, 1, std::clamp(py - metrics.height() / 2, 0, bottom - metrics.height()));
  painter.end();
  picture_->Image() = shown;
  picture_->update();
  if (pointsTable_->isVisible()) pointsTable_->SelectRow(cursorIndex_);
}

// --- zoom ---------------------------------------------------------------------------------------

void TFormGraphPg::ZoomRectangleChosen(QRect rectangle) {
  if (depth_ == 0 || cursorActive_) return;
  zoomRectangle_ = rectangle;
  if (CurrentHoldsCurve()) {
    // The curve of this level comes back from its file on zoom-out.
    const QString file = ZoomFile(zoomLevel_ + 1);
    if (!WritePoints(file)) return;
    ++zoomLevel_;
    deepestZoomFile_ = std::max(deepestZoomFile_, zoomLevel_);
    zoomOutButton_->setEnabled(true);
    fileName_ = file;
  }
  PostKey(ZoomIn);
}

void TFormGraphPg::ZoomIntoRectangle() {
  const QRect r = zoomRectangle_;
  const auto extract = engine_.ZoomExtract(r.left(), r.top(), r.right(), r.bottom());
  if (!extract) return;
  GraphRequest request;
  request.plotKind = engine_.plotKind;
  request.drawingMode = engine_.drawingMode;
  // All points but the last.
  request.curves.push_back({extract->caption,
                            {extract->x.begin(), extract->x.end() - 1},
                            {extract->y.begin(), extract->y.end() - 1}});

  const std::array<Curve, kCurveSlots> aside = engine_.curves;
  const int current = engine_.current;
  const AxisSettings xAxis = engine_.xAxis, yAxis = engine_.yAxis;
  const bool normalise = engine_.normalise;
  // The extract is in plotted units already: a second logarithm or normalisation, or the typed
  // limits of the whole curve, would misplace it.
  engine_.xAxis = {};
  engine_.yAxis = {};
  engine_.normalise = false;
  normaliseButton_->setChecked(false);
  Viewing(request);
  engine_.curves = aside;
  engine_.plotKind = request.plotKind;
  engine_.drawingMode = request.drawingMode;
  engine_.xAxis = xAxis;
  engine_.yAxis = yAxis;
  engine_.normalise = normalise;
  normaliseButton_->setChecked(normalise);
  UpdateWindowTitle();
  SelectSlot(current);
}

void TFormGraphPg::ZoomOutClick() {
  if (depth_ == 0 || zoomLevel_ <= 0) return;
  ReadPoints(ZoomFile(zoomLevel_));
  --zoomLevel_;
  if (zoomLevel_ == 0) {
    zoomOutButton_->setEnabled(false);
    zoomButton_->setChecked(false);
  }
  PostKey(ZoomedOut);
}

// --- arithmetic, axes, normalise ----------------------------------------------------------------

void TFormGraphPg::SolveClick() {
  if (depth_ == 0) return;
  if (cursorActive_) {
    // The cursor ends first; the loop carries the request out after that key.
    arithmeticPending_ = true;
    PostKey(Enter);
    return;
  }
  Arithmetic();
}

void TFormGraphPg::Arithmetic() {
  const ArithmeticResult result =
      CombineCurves(engine_, firstOperand_->currentIndex() + 1,
                    kOperators[std::clamp(operator_->currentIndex(), 0, 3)],
                    secondOperand_->currentIndex() + 1, language_);
  if (!result.ok) {
    ShowMessage(QString::fromStdString(result.message));
    return;
  }
  RedrawPicture();
}

void TFormGraphPg::ArithmeticClick(bool shown) {
  arithmeticPanel_->setVisible(shown);
  additionalPanel_->setVisible(shown || commentsButton_->isChecked());
}

void TFormGraphPg::CommentsClick(bool shown) {
  commentsPanel_->setVisible(shown);
  additionalPanel_->setVisible(shown || arithmeticButton_->isChecked());
}

void TFormGraphPg::ScaleClick() {
  AxesDialog dialog(this);
  dialog.Load(engine_.xAxis, engine_.yAxis);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.Read(engine_.xAxis, engine_.yAxis);
  PostKey(cursorActive_ ? Esc : Redraw);
}

void TFormGraphPg::NormalisClick(bool on) {
  engine_.normalise = on;
  PostKey(cursorActive_ ? Esc : Redraw);
}

void TFormGraphPg::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
  box.exec();
}

// --- comments -----------------------------------------------------------------------------------

void TFormGraphPg::CreateClick() {
  ++lastComment_;
  auto* label =
      new CommentLabel(lastComment_, tr("Comment %1").arg(lastComment_), commentFont_, picture_);
  label->MoveInside(QPoint(30, 30));
  label->show();
  label->raise();
  connect(label, &CommentLabel::pressed, this, &TFormGraphPg::SelectComment);
  SelectComment(label);
}

void TFormGraphPg::SelectComment(CommentLabel* label) {
  selectedComment_ = label;
  commentEdit_->setText(label->text());
  if (!commentsButton_->isChecked()) commentsButton_->setChecked(true);
  commentEdit_->setFocus();
  commentEdit_->selectAll();
}

void TFormGraphPg::DestroyClick() {
  delete selectedComment_.data();
  selectedComment_ = nullptr;
  commentEdit_->clear();
}

void TFormGraphPg::FontClick() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(
      &ok, selectedComment_ ? selectedComment_->font() : commentFont_, this, tr("Font"));
  if (!ok) return;
  commentFont_ = chosen;
  if (selectedComment_) selectedComment_->SetFont(chosen);
}

}  // namespace veltan
