/*
 * A modal dialog that asks for up to kRows numeric parameters, each in a row of Mark check box,
 * label and value field. Prompt loads the rows from a PromptRow vector, hides the rows it does not
 * need and runs the dialog; only on acceptance does it write the normalised texts and the marks
 * back. The event filter refuses keys no number holds, and when a field left by the focus holds no
 * number it sends the focus back to that field. ShowProblem and ShowRefusedKey share the single
 * problem_ label, which the textChanged handler hides once every visible field parses. OKClick
 * checks every visible field, may ask the confirmation question, and only then accepts.
 */
#include "scheme/forms/TGMenu21Form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/NumberText.h"
#include "scheme/Parameters.h"

namespace veltan {

namespace {

// The keys a value field takes: Backspace, signs, the decimal point or comma, digits, the
// exponent letter and the letters of "Pi".
bool AcceptedKey(const QKeyEvent* key) {
  // Backspace is let through before the printable-text test, so deleting is never refused.
  if (key->key() == Qt::Key_Backspace) return true;
  const QString text = key->text();
  // Keys with no text or a non-printable first character pass unfiltered, so arrows, Tab, Enter
  // and Escape still reach the field and the dialog.
  if (text.isEmpty() || !text.at(0).isPrint()) return true;  // navigation and dialog keys
  const QChar c = text.at(0);
  return c.isDigit() || c == '-' || c == '+' || c == '.' || c == ',' || c == 'e' || c == 'E' ||
         c == 'P' || c == 'i' || c == 'p' || c == ' ';
}

// Labels the analysis asks under, in the interface language; other labels are shown as given.
constexpr const char* kTranslatedLabels[] = {
    QT_TRANSLATE_NOOP("veltan::TGMenu21Form", "Entry"),
    QT_TRANSLATE_NOOP("veltan::TGMenu21Form", "w(begin)"),
    QT_TRANSLATE_NOOP("veltan::TGMenu21Form", "w(end)"),
    QT_TRANSLATE_NOOP("veltan::TGMenu21Form", "step"),
    QT_TRANSLATE_NOOP("veltan::TGMenu21Form", "log points (0: step)"),
};

// Only an exact match with one of the known labels is translated, in this dialog's translation
// context; any other label, including one that differs only in letter case, is shown unchanged.
QString LabelShown(const std::string& label) {
  for (const char* known : kTranslatedLabels)
    if (label == known) return TGMenu21Form::tr(known);
  return QString::fromStdString(label);
}

// A text counts as a number when the parameter parser reads it after NumberText has normalised it,
// the same normalisation Prompt applies to the texts it returns.
bool ValidNumber(const QString& text) {
  return ParseParameterText(NumberText(text).toStdString()).has_value();
}

}  // namespace

TGMenu21Form::TGMenu21Form(QWidget* parent) : QDialog(parent) {
  setObjectName("TGMenu21Form");
  auto* grid = new QGridLayout;
  markHeading_ = new QLabel;
  parameterHeading_ = new QLabel;
  valueHeading_ = new QLabel;
  QFont bold = font();
  bold.setBold(true);
  for (QLabel* heading : {markHeading_, parameterHeading_, valueHeading_}) heading->setFont(bold);
  grid->addWidget(markHeading_, 0, 0);
  grid->addWidget(parameterHeading_, 0, 1);
  grid->addWidget(valueHeading_, 0, 2);
  // Every row's widgets are created up front; Prompt only shows, hides and refills them.
  for (int i = 0; i < kRows; ++i) {
    marks_[i] = new QCheckBox;
    labels_[i] = new QLabel("K =");
    edits_[i] = new QLineEdit("1.0");
    // A field that holds a number again takes its message away.
    connect(edits_[i], &QLineEdit::textChanged, this, [this] {
      // The check runs only while a message is shown, and hidden fields are skipped. The message
      // therefore goes away only when every field on screen parses, not just the one edited.
      if (problem_->isVisible() && std::all_of(edits_.begin(), edits_.end(), [](QLineEdit* e) {
            return !e->isVisible() || ValidNumber(e->text());
          }))
        ShowProblem(nullptr);
    });
    edits_[i]->setMinimumWidth(160);
    // The fields and the Mark boxes both report to this dialog's eventFilter: the fields for key
    // filtering and focus checks, the boxes for the "<" focus marker.
    edits_[i]->installEventFilter(this);
    marks_[i]->installEventFilter(this);
    grid->addWidget(marks_[i], i + 1, 0, Qt::AlignCenter);
    grid->addWidget(labels_[i], i + 1, 1, Qt::AlignRight);
    grid->addWidget(edits_[i], i + 1, 2);
  }
  problem_ = new QLabel;
  problem_->setObjectName("Problem");
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #C00000;");
  problem_->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TGMenu21Form::OKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  // Zero-sized until Prompt widens it to the title.
  titleRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addSpacerItem(titleRoom_);
  // The dialog is as large as its rows: hidden rows leave no empty strip.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Sets the default texts. Prompt calls this again, so the title is reset before each showing.
  RetranslateUi();
}

void TGMenu21Form::RetranslateUi() {
  setWindowTitle(tr("Input Parameters:"));
  markHeading_->setText(tr("Mark"));
  parameterHeading_->setText(tr("Parameter"));
  valueHeading_->setText(tr("Value"));
}

bool TGMenu21Form::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < kRows; ++i) {
    if (watched == edits_[i]) {
      if (event->type() == QEvent::KeyPress && !AcceptedKey(static_cast<QKeyEvent*>(event))) {
        // A character no number holds is not typed, and the field says so.
        ShowRefusedKey(edits_[i], static_cast<QKeyEvent*>(event)->text());
        // Returning true swallows the key, so the character never reaches the field.
        return true;
      }
      // The check happens only while the dialog is visible, so closing or hiding the dialog does
      // not raise a message.
      if (event->type() == QEvent::FocusOut && isVisible() && !ValidNumber(edits_[i]->text())) {
        QLineEdit* field = edits_[i];
        ShowProblem(field);
        // The focus goes back to a field that does not hold a number.
        QTimer::singleShot(0, field, [field] {
          field->setFocus();
          field->selectAll();
        });
      }
    }
    if (watched == marks_[i]) {
      // A focused Mark box shows "<" beside it, and the marker is cleared when the box loses the
      // focus.
      if (event->type() == QEvent::FocusIn) marks_[i]->setText("<");
      if (event->type() == QEvent::FocusOut) marks_[i]->setText("");
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TGMenu21Form::ShowProblem(QLineEdit* field) {
  // A null field, or one that now parses, hides and clears the message. OKClick and Prompt pass
  // null for this reason.
  if (!field || ValidNumber(field->text())) {
    problem_->hide();
    problem_->clear();
    return;
  }
  int row = 0;
  while (row < kRows && edits_[row] != field) ++row;
  const QString label = row < kRows ? labels_[row]->text().trimmed() : QString();
  problem_->setText(
      tr("%1: \"%2\" is not a number. Type a number such as 2.5, 2,5 or -4e-2, with a point "
         "or a comma before the decimals; pi after a number multiplies it by pi (2pi).")
          .arg(label, field->text()));
  problem_->show();
}

// Unlike ShowProblem, this shows its message without checking the field. The message stays until a
// text change finds every visible field valid.
void TGMenu21Form::ShowRefusedKey(QLineEdit* field, const QString& key) {
  int row = 0;
  while (row < kRows && edits_[row] != field) ++row;
  const QString label = row < kRows ? labels_[row]->text().trimmed() : QString();
  problem_->setText(tr("%1: \"%2\" cannot be part of a number. A number holds digits, a sign, a "
                       "point or a comma before the decimals, e before an exponent, and pi.")
                        .arg(label, key));
  problem_->show();
}

// A hidden message reads as empty, even if its text has not yet been cleared.
QString TGMenu21Form::Problem() const {
  return problem_->isVisible() ? problem_->text() : QString();
}

void TGMenu21Form::OKClick() {
  for (int i = 0; i < kRows; ++i) {
    // Fields are checked in row order. The first visible one that does not parse gets the message
    // and the focus, and nothing is accepted.
    if (edits_[i]->isVisible() && !ValidNumber(edits_[i]->text())) {
      ShowProblem(edits_[i]);
      edits_[i]->setFocus();
      edits_[i]->selectAll();
      return;
    }
  }
  ShowProblem(nullptr);
  if (confirmation_) {
    QStringList texts;
    // The question gets the raw, unnormalised texts of the shown rows only, paired with their
    // untranslated labels.
    for (int i = 0; i < shownLabels_.size(); ++i) texts << edits_[i]->text();
    const QString question = confirmation_(shownLabels_, texts);
    // An empty question accepts directly. Otherwise "No" is the default, and any answer but "Yes"
    // keeps the dialog open with the first field focused.
    if (!question.isEmpty() &&
        QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
      edits_[0]->setFocus();
      edits_[0]->selectAll();
      return;
    }
  }
  accept();
}

bool TGMenu21Form::Prompt(const QString& caption, std::vector<PromptRow>& rows) {
  RetranslateUi();
  // The standard caption keeps the translated title; any other caption replaces it.
  if (caption != ParameterDialog::kCaption) setWindowTitle(caption);
  // A subject is placed in front of the title, e.g. "3. Aperiodic link — Input Parameters:".
  if (!subject_.isEmpty()) setWindowTitle(subject_ + " — " + windowTitle());
  ShowProblem(nullptr);
  // Room for the title beside the window's own buttons.
  titleRoom_->changeSize(fontMetrics().horizontalAdvance(windowTitle()) + 140, 0,
                         QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout()->invalidate();
  // Input beyond kRows rows is ignored: with 12 rows, 9 are shown and only those 9 are written
  // back.
  const int n = std::min<int>(static_cast<int>(rows.size()), kRows);
  shownLabels_.clear();
  for (int i = 0; i < n; ++i) shownLabels_ << QString::fromStdString(rows[i].label);
  for (int i = 0; i < kRows; ++i) {
    const bool shown = i < n;
    labels_[i]->setVisible(shown);
    edits_[i]->setVisible(shown);
    marks_[i]->setVisible(shown);
    if (!shown) continue;
    labels_[i]->setText(LabelShown(rows[i].label));
    edits_[i]->setText(QString::fromStdString(rows[i].text).trimmed());
    marks_[i]->setChecked(rows[i].mark);
    marks_[i]->setEnabled(rows[i].markEnabled);
    // Clears any "<" left over from a previous showing.
    marks_[i]->setText("");
  }
  // With the fixed size constraint, this shrinks the dialog to the rows now visible.
  adjustSize();
  if (n > 0) {
    edits_[0]->setFocus();
    edits_[0]->selectAll();
  }
  // On Cancel or close, the rows are left exactly as they were passed in.
  if (exec() != QDialog::Accepted) return false;
  for (int i = 0; i < n; ++i) {
    // Accepted texts go back normalised by NumberText, the same form in which they were validated.
    rows[i].text = NumberText(edits_[i]->text()).toStdString();
    rows[i].mark = marks_[i]->isChecked();
  }
  return true;
}

}  // namespace veltan
