// The graph viewer's own widgets: the picture, the zoom overlay, the slot buttons, the movable
// comment labels, the wrapping up-down control, the axes dialog "Scale" and the text pads.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "graphs/PlotEngine.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace veltan {

// The plot as an image; the viewer draws into it (at the screen's pixel density) and the widget
// shows it at its own size.
class PlotPicture final : public QWidget {
  Q_OBJECT
 public:
  explicit PlotPicture(QSize size, QWidget* parent = nullptr);
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  // The picture's size in widget pixels.
  void SetPictureSize(QSize size);

 signals:
  // A left click on the picture, in picture pixels.
  void clicked(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

// The transparent area over the plot on which the zoom rectangle is dragged. It reports
// corners in picture pixels and accepts the mouse only while the zoom button is down.
class ZoomOverlay final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = PlotEngine::kZoomOverlayWidth;
  static constexpr int kHeight = PlotEngine::kZoomOverlayHeight;
  explicit ZoomOverlay(QWidget* parent = nullptr);
  void SetActive(bool active);
  // The plot area of a picture of this size: the overlay covers it.
  void SetPictureSize(QSize size);
  // The rectangle being dragged, in picture pixels (null when none).
  QRect Dragged() const { return dragging_ ? QRect(first_, second_).normalized() : QRect(); }

 signals:
  void rectangleChosen(QRect pictureRectangle);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint ToPicture(QPoint local) const;
  bool dragging_ = false;
  QPoint first_, second_;
  int right_, bottom_;  // the plot area's far corner in picture pixels
};

// A curve slot's button: the slot's caption over a strip in the slot's colour.
class SlotButton final : public QPushButton {
  Q_OBJECT
 public:
  SlotButton(int slot, QWidget* parent = nullptr);
  int Slot() const { return slot_; }

 signals:
  void doubleClicked(int slot);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int slot_;
};

// A comment on the picture: transparent, sized to its text, dragged with the mouse. Where it may
// go is the viewer's to say: a drag only reports the place asked for.
class CommentLabel final : public QLabel {
  Q_OBJECT
 public:
  CommentLabel(int number, const QString& text, const QFont& font, QWidget* picture);
  int Number() const { return number_; }
  // Shows a text or font, sized to it.
  void SetText(const QString& text);
  void SetFont(const QFont& font);

 signals:
  void pressed(CommentLabel* label);
  void dragged(CommentLabel* label, QPoint topLeft);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int number_;
  bool dragging_ = false;
  QPoint grip_;
};

// The up-down control of the point cursor: 0..10, wrapping; reports each step's direction.
class CursorUpDown final : public QSpinBox {
  Q_OBJECT
 public:
  explicit CursorUpDown(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 signals:
  void stepped(bool up);
};

// "Scale": per axis the minimum and maximum ("Auto" or a number), the logarithmic switch and
// its base.
class AxesDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit AxesDialog(QWidget* parent = nullptr);
  void Load(const AxisSettings& x, const AxisSettings& y);
  // The settings typed; false (with the offending field focused) when a field is not a number.
  bool Read(AxisSettings& x, AxisSettings& y);
  QLineEdit* Limit(Axis axis, bool maximum) const;
  QCheckBox* Logarithmic(Axis axis) const;
  QLineEdit* Base(Axis axis) const;
  void accept() override;

  // "Auto" (any letter case) or nothing is no limit.
  static bool ParseLimit(const QString& text, std::optional<double>& value);

 private:
  struct Row {
    QLineEdit* minimum;
    QLineEdit* maximum;
    QCheckBox* logarithmic;
    QLineEdit* base;
  };
  Row rows_[2];
};

// A text pad: the title above the graph or the main text below it on the printed page.
class TextPad final : public QDialog {
  Q_OBJECT
 public:
  TextPad(const QString& caption, QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);

 signals:
  void textChanged(const QString& text);

 private:
  QPlainTextEdit* editor_;
};

}  // namespace veltan
