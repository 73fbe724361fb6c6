// The delay dialog "Настройка задержек": the port's five serial timeouts, applied together.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace veltan {

class Messages;
class SerialLink;

class TTimeOutsForm final : public QDialog {
  Q_OBJECT
 public:
  TTimeOutsForm(SerialLink& link, Messages& messages, QWidget* parent = nullptr);

  // Read interval, read multiplier, read constant, write multiplier, write constant.
  std::array<QLineEdit*, 5> Fields{};
  QPushButton* ApplyButton;
  QPushButton* ExitButton;
  QPushButton* HelpButton;

  // "Установить задержеки".
  void ApplyClick();
  // The help window "Информация о задержках на чтение и запись".
  void HelpClick();

 private:
  SerialLink& link_;
  Messages& messages_;
};

}  // namespace veltan
