// The generic parameter dialog: up to seven rows of label, value field and Mark box.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "platform/Host.h"

namespace veltan {

class TGMenu21Form final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRows = 9;
  explicit TGMenu21Form(QWidget* parent = nullptr);

  // Shows rows 1..n; on OK the rows hold the accepted texts and marks.
  bool Prompt(const QString& caption, std::vector<PromptRow>& rows);
  void RetranslateUi();
  // The block whose parameters the next dialogs ask ("3. Aperiodic link"), written in their
  // titles; empty for dialogs of no block.
  void SetSubject(const QString& subject) { subject_ = subject; }
  // A question to ask before the values are accepted (empty: none), from the rows' labels and
  // texts; a "No" keeps the dialog open.
  using Confirmation = std::function<QString(const QStringList& labels, const QStringList& texts)>;
  void SetConfirmation(Confirmation confirmation) { confirmation_ = std::move(confirmation); }

  QLineEdit* Edit(int row) { return edits_[row]; }
  QCheckBox* Mark(int row) { return marks_[row]; }
  // What the dialog says about a value it cannot read (empty while all are numbers).
  QString Problem() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OKClick();
  // Says what a field holding no number should hold, or hides the message.
  void ShowProblem(QLineEdit* field);
  // Says that a key typed in a field cannot be part of a number.
  void ShowRefusedKey(QLineEdit* field, const QString& key);
  std::array<QLabel*, kRows> labels_{};
  std::array<QLineEdit*, kRows> edits_{};
  std::array<QCheckBox*, kRows> marks_{};
  QLabel* markHeading_;
  QLabel* parameterHeading_;
  QLabel* valueHeading_;
  QLabel* problem_;
  QString subject_;
  Confirmation confirmation_;
  QStringList shownLabels_;
  // Keeps the dialog as wide as its title needs.
  QSpacerItem* titleRoom_;
};

}  // namespace veltan
