/*
 * Implements the Methods dialog that the analysis session drives through MethodsWindow and
 * ResultValuesView. It builds one QListWidget per entry of kLists in a stacked widget whose page 0
 * is empty. Choosing an item calls session_.ChooseMethod, and during that call the session writes
 * back into the formula box, coefficient memos, result memo, progress dialog and drawing surface.
 * Engine texts pass through TranslateMessage in language_ before they are shown. The roots, square
 * functional and D composition windows are made on first use as Qt children of this dialog.
 * Closing resets the shown list and puts the session in AnalysisMode::None.
 */
#include "analysis/forms/TMethodForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "analysis/forms/TDCompositionForm.h"
#include "analysis/forms/TRootsForm.h"
#include "analysis/forms/TSquareFunctionalForm.h"
#include "shell/MessageCatalog.h"

namespace veltan {

// W(s) drawn as the numerator over a rule over the denominator, each written with s and its
// powers, highest power first.
class FormulaBox final : public QWidget {
 public:
  // The minimum height leaves room for the numerator line, the rule and the denominator line.
  explicit FormulaBox(QWidget* parent = nullptr) : QWidget(parent) { setMinimumHeight(56); }

  // The texts are built once per call; paintEvent only measures and draws them.
  void SetTransferFunction(const Polynomial& n, const Polynomial& d) {
    numerator_ = Terms(n);
    denominator_ = Terms(d);
    update();
  }
  // Nothing shown until a transfer function is known.
  void Clear() {
    numerator_.clear();
    denominator_.clear();
    update();
  }

 protected:
  // Centres the fraction and shifts it 20 px right to clear the "W(s) =" label, never starting
  // left of x = 4. The numerator baseline sits 4 px above the rule and the denominator baseline
  // sits ascent + 2 px below it.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // An empty numerator only follows Clear or a box never set, because Terms never returns an
    // empty string.
    if (numerator_.isEmpty()) return;
    const QFontMetrics metrics(font());
    const int width =
        std::max(metrics.horizontalAdvance(numerator_), metrics.horizontalAdvance(denominator_));
    const int middle = height() / 2;
    const int left = std::max(4, (this->width() - width) / 2 + 20);
    painter.drawText(4, middle + metrics.ascent() / 2 - 1, "W(s) =");
    painter.drawText(left + (width - metrics.horizontalAdvance(numerator_)) / 2, middle - 4,
                     numerator_);
    painter.drawLine(left, middle, left + width, middle);
    painter.drawText(left + (width - metrics.horizontalAdvance(denominator_)) / 2,
                     middle + metrics.ascent() + 2, denominator_);
  }

 private:
  // Replaces each decimal digit of i with its superscript character, so Power(12) gives "¹²".
  // Terms calls it only for i >= 2.
  static QString Power(int i) {
    static const QString kDigits = QString::fromUtf8("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    for (QChar c : QString::number(i)) text += kDigits[c.digitValue()];
    return text;
  }
  // Walks from the highest power down and skips zero coefficients, unless the polynomial has a
  // single coefficient. A unit magnitude drops the 1 except on the constant term, and the sign
  // becomes the separator. For coef {2, 0, -1}: i = 2 gives "-s²", i = 1 is skipped, and i = 0
  // adds " + 2", giving "-s² + 2". All-zero coefficients give "0".
  static QString Terms(const Polynomial& p) {
    QString text;
    for (int i = static_cast<int>(p.coef.size()) - 1; i >= 0; --i) {
      const double c = p.coef[i].ToDouble();
      if (c == 0 && p.coef.size() > 1) continue;
      const bool negative = c < 0;
      QString term;
      const double magnitude = negative ? -c : c;
      // Prints up to 6 significant digits, so 0.5 prints as "0.5" and 1234567 in exponent form.
      if (magnitude != 1 || i == 0) term = QString::number(magnitude, 'g', 6);
      if (i >= 1) term += "s";
      if (i >= 2) term += Power(i);
      if (text.isEmpty())
        text = negative ? "-" + term : term;
      else
        text += (negative ? " - " : " + ") + term;
    }
    return text.isEmpty() ? QString("0") : text;
  }

  QString numerator_, denominator_;
};

namespace {

// The order here is the order of the stacked pages 1 to 10, after the empty page 0.
constexpr MethodList kLists[] = {
    MethodList::Character, MethodList::Stability, MethodList::Quality,    MethodList::RegulatorType,
    MethodList::Other,     MethodList::Synthesis, MethodList::RootsLevel, MethodList::IntegralKey,
    MethodList::Roots,     MethodList::Harmonic};

// The methods as the lists name them: the field's terms, in the interface language.
struct ListCaption {
  // Matched byte for byte with strcmp against a MethodItem caption, including leading and trailing
  // spaces such as those of "  PID  -regulator ".
  const char* item;
  // Only marked for extraction by QT_TRANSLATE_NOOP; it is translated at lookup in the context
  // veltan::TMethodForm.
  const char* shown;
};
constexpr ListCaption kListCaptions[] = {
    {"W(jw)", QT_TRANSLATE_NOOP("veltan::TMethodForm", "W(jω): amplitude-phase characteristic")},
    {"A(w)", QT_TRANSLATE_NOOP("veltan::TMethodForm", "A(ω): amplitude characteristic")},
    {"20Lg(A)", QT_TRANSLATE_NOOP("veltan::TMethodForm", "20 lg A(ω): logarithmic amplitude")},
    {"Fi(w)", QT_TRANSLATE_NOOP("veltan::TMethodForm", "φ(ω): phase characteristic")},
    {"Re", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Re W(jω): real part")},
    {"Im", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Im W(jω): imaginary part")},
    {"Rauth method", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Routh criterion")},
    {"Gurvitz method", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Hurwitz criterion")},
    {"Nykvist method", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Nyquist criterion")},
    {"Mikhailov method", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Mikhailov criterion")},
    {"Modif Godograf Popova",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Popov's modified hodograph")},
    {"D - Composition", QT_TRANSLATE_NOOP("veltan::TMethodForm", "D-decomposition")},
    {"Error coeficients", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Error coefficients")},
    {"  P      -regulator", QT_TRANSLATE_NOOP("veltan::TMethodForm", "P regulator")},
    {"  PI     -regulator", QT_TRANSLATE_NOOP("veltan::TMethodForm", "PI regulator")},
    {"  PID  -regulator ", QT_TRANSLATE_NOOP("veltan::TMethodForm", "PID regulator")},
    {"Coefficients by roots", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Coefficients by roots")},
    {"Roots animation", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Roots animation")},
    {"Square integral estimation",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Integral square estimate")},
    {"Sintez of the regulator",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Synthesis of the regulator")},
    {"Full page of roots", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Full page of roots")},
    {"Roots \"one by one\"", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Roots one by one")},
    {"Roots with overlaying", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Roots overlaid")},
    {"Coeff.of I -> min using Coeff(D(s))",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "I → min by the coefficients of D(s)")},
    {"Coeff.of I -> min using Roots(D(s))",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "I → min by the roots of D(s)")},
    {"Coeff.of I -> min using Curr.(D(s))",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "I → min for the current D(s)")},
    {"Chislitel", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Roots of the numerator")},
    {"Znamenatel", QT_TRANSLATE_NOOP("veltan::TMethodForm", "Roots of the denominator")},
    {"Roots field chislitel",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Root field of the numerator")},
    {"Roots field znamenatel",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Root field of the denominator")},
    {"Roots field c & z simultaneously",
     QT_TRANSLATE_NOOP("veltan::TMethodForm", "Root field of numerator and denominator")},
};

// A linear search over kListCaptions. A caption with no entry is shown as given, read as UTF-8.
// The context passed to translate must equal the one used in QT_TRANSLATE_NOOP, or the translation
// is not found.
QString ListCaptionShown(const char* item) {
  for (const ListCaption& caption : kListCaptions)
    if (std::strcmp(caption.item, item) == 0)
      return QCoreApplication::translate("veltan::TMethodForm", caption.shown);
  return QString::fromUtf8(item);
}

// Makes a read-only, unwrapped memo in a fixed-width font. The TypeWriter style hint lets Qt pick
// another fixed-width family when "Monospace" is absent. The memo has no parent until a layout
// takes it.
QPlainTextEdit* Memo() {
  auto* memo = new QPlainTextEdit;
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font("Monospace");
  font.setStyleHint(QFont::TypeWriter);
  memo->setFont(font);
  return memo;
}

}  // namespace

TMethodForm::TMethodForm(AnalysisSession& session, AnalysisSurface& surface, QWidget* parent)
    : QDialog(parent), session_(session), surface_(surface) {
  setObjectName("TMethodForm");
  resize(630, 470);
  // Non-modal, so the main window stays usable while methods are listed.
  setModal(false);

  auto* formulaGroup = new QGroupBox;
  formulaGroup->setObjectName("GearFunction");
  auto* formulaLayout = new QVBoxLayout(formulaGroup);
  formula_ = new FormulaBox;
  formulaLayout->addWidget(formula_);

  numeratorMemo_ = Memo();
  denominatorMemo_ = Memo();
  auto* memos = new QHBoxLayout;
  memos->addWidget(numeratorMemo_);
  memos->addWidget(denominatorMemo_);

  lists_ = new QStackedWidget;
  // Page 0 stands for MethodList::None and for any list without a widget.
  lists_->addWidget(new QWidget);  // no list
  for (MethodList list : kLists) {
    auto* widget = new QListWidget;
    for (const MethodItem& item : MethodItems(list))
      widget->addItem(ListCaptionShown(item.caption));
    // Mouse tracking is needed for itemEntered to fire while no button is held.
    widget->setMouseTracking(true);
    // The item under the mouse is highlighted while it moves; a release chooses it.
    connect(widget, &QListWidget::itemEntered, widget,
            [widget](QListWidgetItem* item) { widget->setCurrentItem(item); });
    connect(widget, &QListWidget::itemClicked, this, &TMethodForm::ItemChosen);
    connect(widget, &QListWidget::itemActivated, this, &TMethodForm::ItemChosen);
    lists_->addWidget(widget);
    // This map is what List, RetranslateUi and RelabelList look lists up in.
    listWidgets_[list] = widget;
  }

  synthesisChoice_ = new QWidget;
  auto* choiceLayout = new QHBoxLayout(synthesisChoice_);
  synthesisButtons_ = new QButtonGroup(this);
  // Button ids 0, 1 and 2 are the values checkedId returns in the OK handler. Their texts are set
  // in RetranslateUi.
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton;
    synthesisButtons_->addButton(button, i);
    choiceLayout->addWidget(button);
  }
  // Roots is the default synthesis choice.
  synthesisButtons_->button(0)->setChecked(true);
  okButton_ = new QPushButton;
  choiceLayout->addWidget(okButton_);
  // Ids 0 and 1 open their windows here. Any other id is passed on through synthesisWindowChosen.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    switch (synthesisButtons_->checkedId()) {
      case 0:
        RootsForm().show();
        RootsForm().raise();
        break;
      case 1:
        SquareFunctionalForm().show();
        SquareFunctionalForm().raise();
        break;
      default:
        emit synthesisWindowChosen(synthesisButtons_->checkedId());
        break;
    }
  });
  // Hidden until ShowMethods asks for the synthesis choice.
  synthesisChoice_->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(formulaGroup);
  left->addLayout(memos, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(lists_);

  resultMemo_ = Memo();
  closeButton_ = new QPushButton;
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
  // The Entry of the methods: the block the transfer function is composed from.
  entryLabel_ = new QLabel;
  entry_ = new QLineEdit;
  entry_->setObjectName("Entry");
  entry_->setMaximumWidth(60);
  // The validator limits typing to 1 to 255. The handler repeats the range check and also rejects
  // empty text, for which toInt fails.
  entry_->setValidator(new QIntValidator(1, 255, entry_));
  connect(entry_, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int entry = entry_->text().toInt(&ok);
    if (ok && entry >= 1 && entry <= 255) emit entryChosen(entry);
  });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(entryLabel_);
  bottom->addWidget(entry_);
  bottom->addWidget(synthesisChoice_);
  bottom->addStretch(1);
  bottom->addWidget(closeButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(resultMemo_, 1);
  layout->addLayout(bottom);
  RetranslateUi();
}

void TMethodForm::RetranslateUi() {
  setWindowTitle(tr("Methods"));
  // Depends on the object name "GearFunction" given to the group box in the constructor.
  findChild<QGroupBox*>("GearFunction")->setTitle(tr("Transfer function"));
  // The lists in the interface language; captions an analysis gave a list stay as given.
  for (const auto& [list, widget] : listWidgets_) {
    const auto items = MethodItems(list);
    // A list relabelled by an analysis keeps its captions across language changes.
    if (relabelled_.count(list)) continue;
    // Bounded by both the widget's rows and the method items, so a size mismatch touches only the
    // common rows.
    for (int i = 0; i < widget->count() && i < static_cast<int>(items.size()); ++i)
      widget->item(i)->setText(ListCaptionShown(items[i].caption));
  }
  // QT_TR_NOOP only marks the texts; tr at use translates them in this class's context.
  const char* const choices[] = {QT_TR_NOOP("Roots"), QT_TR_NOOP("Functionals"),
                                 QT_TR_NOOP("Regulators")};
  for (int i = 0; i < 3; ++i) synthesisButtons_->button(i)->setText(tr(choices[i]));
  okButton_->setText(tr("OK"));
  closeButton_->setText(tr("&Close"));
  entryLabel_->setText(tr("Entry:"));
  entry_->setToolTip(
      tr("The number of the block the transfer function starts at; the methods "
         "use it until it is changed here"));
}

void TMethodForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// Returns null for MethodList::None or any list that has no widget.
QListWidget* TMethodForm::List(MethodList list) const {
  const auto found = listWidgets_.find(list);
  return found == listWidgets_.end() ? nullptr : found->second;
}

// Indexes MethodItems(shown_) by the item's row, so the chosen row must belong to the list
// currently shown. A row beyond the items is ignored.
void TMethodForm::ItemChosen(QListWidgetItem* item) {
  auto* widget = item->listWidget();
  const auto items = MethodItems(shown_);
  const int row = widget->row(item);
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  // A method of a top-level list starts a new result: the previous method's lines go. The
  // lists a method opens (regulator type, roots level, ...) add to the lines that led to them.
  const bool topLevel = shown_ == MethodList::Character || shown_ == MethodList::Stability ||
                        shown_ == MethodList::Quality || shown_ == MethodList::Other;
  // Only a top-level list clears the result memo. A sub-list keeps the lines above and adds its
  // own below them.
  if (topLevel) resultMemo_->clear();
  // The method's name between em dashes, for example "— Routh criterion —". ClearResults restores
  // it after clearing.
  heading_ = QString("\u2014 %1 \u2014").arg(item->text().trimmed());
  resultMemo_->appendPlainText(heading_);
  // Reset so that surface texts reach the panel until ShowResultValues lists values for this
  // method.
  valuesListed_ = false;
  // True only during the synchronous ChooseMethod call, which is the window in which TakeNotice
  // accepts verdicts.
  methodRunning_ = true;
  session_.ChooseMethod(items[row]);
  methodRunning_ = false;
}

void TMethodForm::keyPressEvent(QKeyEvent* event) {
  // Calls close rather than the dialog's default Escape handling, so closeEvent's reset of the
  // list and the session mode runs.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMethodForm::closeEvent(QCloseEvent* event) {
  // Leaves no list shown and the empty page up, and ends the session's analysis mode whenever the
  // window closes.
  shown_ = MethodList::None;
  lists_->setCurrentIndex(0);
  synthesisChoice_->hide();
  session_.SetMode(AnalysisMode::None);
  QDialog::closeEvent(event);
}

// Clears every display and the heading before showing the list, so nothing of a previous method
// remains.
void TMethodForm::ShowMethods(MethodList list, bool synthesisChoice) {
  heading_.clear();
  numeratorMemo_->clear();
  denominatorMemo_->clear();
  resultMemo_->clear();
  formula_->Clear();
  synthesisChoice_->setVisible(synthesisChoice);
  ShowMethodList(list);
  if (!placed_) {
    // First at the bottom left, above the main window's status line, leaving the scheme's top
    // and the screen's right to the graph viewers; after that it keeps the place it is given.
    placed_ = true;
    // Places the window once, at the screen's left and 40 px above the main window's bottom,
    // clamped to the screen. For example, with the screen bottom at 1040, the main window's bottom
    // at 1000 and a frame 500 high, bottom is min(1040, 960) = 960 and y is 460.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect screen = (main ? main->screen() : this->screen())->availableGeometry();
    const int bottom =
        main ? std::min(screen.bottom(), main->geometry().bottom() - 40) : screen.bottom();
    move(screen.left(), std::max(screen.top(), bottom - frameGeometry().height()));
  }
  show();
  raise();
}

void TMethodForm::ShowMethodList(MethodList list) {
  shown_ = list;
  QListWidget* widget = List(list);
  // Falls back to the empty page when the list has no widget.
  lists_->setCurrentWidget(widget ? static_cast<QWidget*>(widget) : lists_->widget(0));
  if (widget) {
    // Selects and focuses the first row so the keyboard can choose at once.
    widget->setCurrentRow(0);
    widget->setFocus();
  }
}

void TMethodForm::RelabelList(MethodList list, const std::vector<std::string>& captions) {
  QListWidget* widget = List(list);
  if (!widget) return;
  // Marks the list so RetranslateUi no longer overwrites these captions. Surplus captions are
  // ignored, and rows beyond the captions keep their text.
  relabelled_.insert(list);
  const int count = std::min(widget->count(), static_cast<int>(captions.size()));
  for (int i = 0; i < count; ++i) widget->item(i)->setText(QString::fromStdString(captions[i]));
}

void TMethodForm::CloseMethods() { close(); }

void TMethodForm::ShowTransferFunction(const Polynomial& n, const Polynomial& d) {
  formula_->SetTransferFunction(n, d);
}

void TMethodForm::ShowCoefficients(const std::vector<std::string>& numerator,
                                   const std::vector<std::string>& denominator) {
  // Each call replaces both memos' contents rather than adding to them.
  numeratorMemo_->clear();
  denominatorMemo_->clear();
  for (const auto& line : numerator) numeratorMemo_->appendPlainText(QString::fromStdString(line));
  for (const auto& line : denominator)
    denominatorMemo_->appendPlainText(QString::fromStdString(line));
}

void TMethodForm::ClearResults() {
  resultMemo_->clear();
  // The method's name stays above its results.
  if (!heading_.isEmpty()) resultMemo_->appendPlainText(heading_);
}

QString TMethodForm::Shown(const std::string& text) const {
  return QString::fromStdString(TranslateMessage(text, language_));
}

void TMethodForm::AddResult(const std::string& line) { resultMemo_->appendPlainText(Shown(line)); }

// Returns false and writes nothing when no method is running or the window is hidden. The trimmed
// verdict is appended unless the memo's last line already equals it.
bool TMethodForm::TakeNotice(const QString& text) {
  if (!methodRunning_ || !isVisible()) return false;
  const QStringList lines = resultMemo_->toPlainText().split('\n');
  if (lines.isEmpty() || lines.last().trimmed() != text.trimmed())
    resultMemo_->appendPlainText(text.trimmed());
  return true;
}

void TMethodForm::ShowEntry(int entry) {
  // Zero or a negative value empties the field, which stands for no remembered Entry.
  entry_->setText(entry > 0 ? QString::number(entry) : QString());
}

void TMethodForm::ShowResultValues(const std::vector<std::string>& values) {
  // Only a non-empty list marks the values as listed, and that keeps later surface texts off the
  // panel.
  valuesListed_ = !values.empty();
  for (const auto& line : values) resultMemo_->appendPlainText(Shown(line));
}

void TMethodForm::OpenProgressWindow(const std::string& caption, int maximum) {
  // Any previous progress dialog is replaced. WindowModal blocks this window only, and a minimum
  // duration of 0 shows the dialog at once.
  delete progress_;
  progress_ = new QProgressDialog(Shown(caption), tr("Cancel"), 0, maximum, this);
  progress_->setWindowTitle(tr("Progress"));
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setMinimumDuration(0);
  progress_->setValue(0);
}

bool TMethodForm::ProgressWindowAt(int position) {
  // With no progress dialog open, the run is told to continue.
  if (!progress_) return true;
  progress_->setValue(position);
  // Processes pending events so the dialog redraws and a Cancel click is registered. The return
  // value is false once cancelled.
  QCoreApplication::processEvents();
  return !progress_->wasCanceled();
}

void TMethodForm::CloseProgressWindow() {
  // Deleting a null pointer does nothing, so this works without an open dialog.
  delete progress_;
  progress_ = nullptr;
}

void TMethodForm::ClearSurface() {
  // The surface calls below do nothing while surfaceTexts_ is off.
  if (surfaceTexts_) surface_.ClearSurface();
}

void TMethodForm::FillOnSurface(int left, int top, int right, int bottom, Color color) {
  if (surfaceTexts_) surface_.FillOnSurface(left, top, right, bottom, color);
}

void TMethodForm::WriteOnSurface(int x, int y, const std::string& text) {
  // Only the surface write depends on surfaceTexts_; the panel copy below is made either way.
  if (surfaceTexts_) surface_.WriteOnSurface(x, y, Shown(text));
  // The panel lists the texts of a result that gave no values of its own, without the rules
  // and blank lines that only lay out the picture.
  const QString shown = Shown(text).trimmed();
  // A rule is a text made only of dashes, for example "-----". Such rules and blank texts are left
  // out of the panel.
  const bool rule = !shown.isEmpty() && shown.count('-') == shown.size();
  if (!valuesListed_ && !shown.isEmpty() && !rule) resultMemo_->appendPlainText(shown);
}

void TMethodForm::WaitForKeyOrClick() {
  if (surfaceTexts_) surface_.WaitForKeyOrClick();
}

bool TMethodForm::AskYesNo(const std::string& question) {
  const auto answer = QMessageBox::question(this, tr("Confirm"), Shown(question),
                                            QMessageBox::Yes | QMessageBox::No);
  return answer == QMessageBox::Yes;
}

TRootsForm& TMethodForm::RootsForm() {
  // Made on first use and parented to this dialog, which deletes it. The session's host supplies
  // its messages.
  if (!rootsForm_) rootsForm_ = new TRootsForm(session_.host(), this);
  return *rootsForm_;
}

TSquareFunctionalForm& TMethodForm::SquareFunctionalForm() {
  if (!squareFunctionalForm_)
    squareFunctionalForm_ = new TSquareFunctionalForm(session_.host(), this);
  return *squareFunctionalForm_;
}

TDCompositionForm& TMethodForm::DCompositionForm() {
  if (!dcompositionForm_) dcompositionForm_ = new TDCompositionForm(this);
  return *dcompositionForm_;
}

void TMethodForm::OpenDecompositionMap(const DecompositionMap& map) {
  // Only the pointer is kept, so the map must live until CloseDecompositionMap or
  // HoldDecompositionMap clears it.
  DCompositionForm().SetMap(&map);
  DCompositionForm().show();
  DCompositionForm().raise();
}

// Throttled by the form itself, so calling this after every cell costs at most a repaint per
// interval.
void TMethodForm::RefreshDecompositionMap() { DCompositionForm().Refresh(); }

void TMethodForm::HoldDecompositionMap() {
  TDCompositionForm& form = DCompositionForm();
  // Hidden first, because modality set on a visible window takes effect only when it is shown
  // again. exec shows it modally and blocks until the user closes it.
  form.hide();
  form.setModal(true);
  form.update();
  form.exec();
  form.setModal(false);
  // The map pointer is dropped once the hold ends, so the borrowed map is not used afterwards.
  form.SetMap(nullptr);
}

void TMethodForm::CloseDecompositionMap() {
  DCompositionForm().hide();
  // Clears the borrowed pointer so the hidden form no longer refers to the map.
  DCompositionForm().SetMap(nullptr);
}

}  // namespace veltan
