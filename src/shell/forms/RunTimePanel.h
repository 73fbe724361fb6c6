// The run-time panel ("Real"): up to three parameters of one block changed with scroll bars or
// typed, also while a run goes on (the change takes effect at the next step).
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <array>

namespace veltan {

class Messages;
class SerialLink;
class Workbench;

class RunTimePanel final : public QWidget {
  Q_OBJECT
 public:
  RunTimePanel(Workbench& bench, QWidget* parent = nullptr);

  // The blocks with parameters, "number. name" each.
  void Refill(const QStringList& blocks);
  // ListBox1: fills the rows and scroll bars for the block of item `index`.
  void ChooseBlock(int index);
  // Scroll bar j (0..2) at `position`: the parameter becomes base · (100 − position) / 100.
  void ScrollBarMoved(int j, int position);
  // Row j of the editor set to `text`.
  void ApplyRow(int j, const QString& text);
  // Adds the page "RS232" for the serial link.
  void AddSerialPage(SerialLink& link, Messages& messages);

  QListWidget* ListBox1;
  QTableWidget* ListEditor;
  std::array<QScrollBar*, 3> ScrollBars{};
  std::array<QLabel*, 3> Captions{};
  // The pages "Изменение" (the scroll bars) and "RS232".
  QTabWidget* Pages;

 signals:
  void parameterChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Workbench& bench_;
  int block_ = 0;
  std::array<double, 3> bases_{};
  bool filling_ = false;
};

}  // namespace veltan
