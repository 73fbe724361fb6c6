/*
 * Edits a copy of SerialSettings in a dialog: the constructor fills five boxes from the given
 * settings, and Settings() reads them back over that copy. accept keeps the dialog open while the
 * speed does not read as a positive whole number.
 */
#include "serial/forms/TPortSettingsForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QMessageBox>

namespace veltan {

TPortSettingsForm::TPortSettingsForm(const QString& portName, const SerialSettings& settings,
                                     QWidget* parent)
    : QDialog(parent), original_(settings) {
  setObjectName("TPortSettingsForm");
  setWindowTitle(tr("Port settings: %1").arg(portName));
  SpeedBox = new QComboBox;
  SpeedBox->setObjectName("SpeedBox");
  SpeedBox->setEditable(true);
  // The validator limits typing to 1 through 4000000; the listed rates are suggestions only, and
  // any rate in range can be typed.
  SpeedBox->setValidator(new QIntValidator(1, 4000000, SpeedBox));
  for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    SpeedBox->addItem(QString::number(rate));
  SpeedBox->setCurrentText(QString::number(settings.baudRate));
  DataBitsBox = new QComboBox;
  DataBitsBox->setObjectName("DataBitsBox");
  // Each item carries its bit count as data, so Settings reads the number, not the index (index 0
  // is 5 bits).
  for (int bits = 5; bits <= 8; ++bits) DataBitsBox->addItem(QString::number(bits), bits);
  DataBitsBox->setCurrentIndex(DataBitsBox->findData(settings.dataBits));
  ParityBox = new QComboBox;
  ParityBox->setObjectName("ParityBox");
  ParityBox->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
  // The parity, stop-bit and flow lists are read back by index and cast to their enums, so the
  // item order must follow the enum order.
  ParityBox->setCurrentIndex(static_cast<int>(settings.parity));
  StopBitsBox = new QComboBox;
  StopBitsBox->setObjectName("StopBitsBox");
  StopBitsBox->addItems({"1", "1.5", "2"});
  StopBitsBox->setCurrentIndex(static_cast<int>(settings.stopBits));
  FlowBox = new QComboBox;
  FlowBox->setObjectName("FlowBox");
  FlowBox->addItems({tr("None"), tr("Hardware (RTS/CTS)"), tr("Software (XON/XOFF)")});
  FlowBox->setCurrentIndex(static_cast<int>(settings.flowControl));

  auto* form = new QFormLayout(this);
  form->addRow(tr("Bits per second"), SpeedBox);
  form->addRow(tr("Data bits"), DataBitsBox);
  form->addRow(tr("Parity"), ParityBox);
  form->addRow(tr("Stop bits"), StopBitsBox);
  form->addRow(tr("Flow control"), FlowBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPortSettingsForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<SerialSettings> TPortSettingsForm::Settings() const {
  bool ok = false;
  // Trimmed and rechecked here because an editable box can still hold an empty or partial entry: "
  // 9600 " gives 9600, and "" gives none.
  const int rate = SpeedBox->currentText().trimmed().toInt(&ok);
  if (!ok || rate <= 0) return std::nullopt;
  // Starts from the given settings, so fields the dialog does not show, such as discardNull, keep
  // their values.
  SerialSettings settings = original_;
  settings.baudRate = rate;
  settings.dataBits = DataBitsBox->currentData().toInt();
  settings.parity = static_cast<Parity>(ParityBox->currentIndex());
  settings.stopBits = static_cast<StopBits>(StopBitsBox->currentIndex());
  settings.flowControl = static_cast<FlowControl>(FlowBox->currentIndex());
  return settings;
}

void TPortSettingsForm::accept() {
  // Refuses to close on a bad speed and gives the focus to the speed box; a good speed closes the
  // dialog with Accepted.
  if (!Settings()) {
    QMessageBox::critical(this, QString::fromUtf8("Ошибка"),
                          tr("The speed must be a whole number of bits per second"));
    SpeedBox->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace veltan
