// The parameter table: every parameter of every block, edited in place. A changed value reaches
// its block through the block's own dialog routine, silently.
#pragma once

#include <QMainWindow>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "scheme/Catalogue.h"
#include "scheme/Parameters.h"

namespace veltan {

class Workbench;
class BlockObject;

// A parameter as the table and the run-time panel name it: as the block's dialog labels it, with
// the stored name (the one the optimization uses) after it where the two differ more than in
// letter case.
std::string ParameterCaption(const BlockObject& block, int index, const std::string& storedName);

// The text of a key typed into a value cell that the cell discards: printable, and neither a
// digit, "-" nor "." (Backspace and navigation keys are kept).
bool DiscardedValueKey(const QString& text);

// A delegate whose value editors get `filter`'s key filter.
class FilteredValueDelegate final : public QStyledItemDelegate {
 public:
  FilteredValueDelegate(QObject* filter, QObject* parent)
      : QStyledItemDelegate(parent), filter_(filter) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  QObject* filter_;
};

class TGridForm final : public QMainWindow {
  Q_OBJECT
 public:
  TGridForm(Workbench& bench, QWidget* parent = nullptr);

  void Refill();
  void RetranslateUi();
  void SetLanguage(BlockNameLanguage language);
  QTableWidget* Grid() { return grid_; }
  // The value cell of `row` (0-based under the header) was changed to `text`.
  void ValueEdited(int row, const QString& text);

 signals:
  void valuesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Says in the status bar that a key cannot be part of a number.
  void RefuseKey(const QString& key);

 private:
  void Print();
  Workbench& bench_;
  QTableWidget* grid_;
  ParameterTable table_;
  BlockNameLanguage language_ = BlockNameLanguage::Russian;
  bool filling_ = false;
  QMenu* back_;
  QMenu* options_;
  QAction* onTop_;
  QAction* tallRows_;
  QAction* print_;
};

}  // namespace veltan
