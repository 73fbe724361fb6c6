// The points table: the points of the viewer's current curve, one row each (index from 0, X, Y).
#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QTableView>

#include "graphs/PlotEngine.h"

class QAction;
class QMenu;

namespace veltan {

class PointsModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetCurve(const Curve& curve);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // A number as the table writes it: general format, 9 significant digits.
  static QString Number(double value);

 private:
  Curve curve_;
};

class TPntGridForm final : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kNormalRowHeight = 18, kLargeRowHeight = 24;
  explicit TPntGridForm(QWidget* viewer);

  // Fills the table from a curve; an empty curve leaves one empty row.
  void Fill(const Curve& curve);
  QTableView* Grid() const { return grid_; }
  const PointsModel& Model() const { return model_; }
  // Marks the row of the point cursor.
  void SelectRow(int row);
  void SetStayOnTop(bool onTop);
  bool StaysOnTop() const;
  void SetRowHeight(int pixels);
  void MoveToTopRight();
  void MoveToTopLeft();

 signals:
  // A row was clicked: the point cursor goes to that point.
  void rowClicked(int row);
  // "Graph viewer window" or Esc: the viewer comes forward.
  void viewerRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void FillMenu(QMenu* menu);
  QTableView* grid_;
  PointsModel model_;
  QMenu* options_;
  QAction* onTop_;
  QAction* normalRows_;
  QAction* largeRows_;
  QAction* topRight_;
  QAction* topLeft_;
  QAction* viewer_;
};

}  // namespace veltan
