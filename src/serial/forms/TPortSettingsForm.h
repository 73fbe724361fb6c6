// The port's line settings: speed, data bits, parity, stop bits and flow control.
#pragma once

#include <QComboBox>
#include <QDialog>

#include "platform/SerialPort.h"

namespace veltan {

class TPortSettingsForm final : public QDialog {
  Q_OBJECT
 public:
  TPortSettingsForm(const QString& portName, const SerialSettings& settings,
                    QWidget* parent = nullptr);

  // The settings as the fields give them; none when the speed is not a positive whole number.
  std::optional<SerialSettings> Settings() const;

  QComboBox* SpeedBox;
  QComboBox* DataBitsBox;
  QComboBox* ParityBox;
  QComboBox* StopBitsBox;
  QComboBox* FlowBox;

  void accept() override;

 private:
  SerialSettings original_;
};

}  // namespace veltan
