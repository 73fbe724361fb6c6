// The "RS232" page of the run-time panel: the line lamps, the port box and the port's commands
// ("Уст.", "Задержки", "Проверка", "Открыть порт"), and the characters going each way. It works
// while a run goes on, since the run lets events through at every step.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

namespace veltan {

class Messages;
class SerialLink;

// A round indicator lamp in its colour when lit.
class Lamp final : public QWidget {
  Q_OBJECT
 public:
  Lamp(const QColor& color, QWidget* parent = nullptr);
  void SetLit(bool lit);
  bool Lit() const { return lit_; }
  QSize sizeHint() const override { return {16, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool lit_ = false;
};

class RS232Page final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLampPeriodMs = 100;

  RS232Page(SerialLink& link, Messages& messages, QWidget* parent = nullptr);
  ~RS232Page() override;

  // CTS, DSR, RLSD, Ring, Tx, Rx.
  std::array<Lamp*, 6> Lamps{};
  QComboBox* ComboBox2;
  QPushButton* SettingsButton;
  QPushButton* DelaysButton;
  QPushButton* CheckButton;
  QPushButton* OpenPortButton;
  QLabel* ExchangeLabel;

  void SettingsClick();
  void DelaysClick();
  void CheckClick();
  void OpenPortClick();
  // Lamps and the exchange display from the link's state.
  void Refresh();
  // The port box's list: the mapped names and the serial devices present.
  void FillPortBox();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
  void UpdateOpenCaption();

  SerialLink& link_;
  Messages& messages_;
  QTimer* lampTimer_;
  std::uint64_t seenSent_ = 0, seenReceived_ = 0;
  bool toggled_ = false;  // the open button has been used: it reads "Close" or "Open"
};

}  // namespace veltan
