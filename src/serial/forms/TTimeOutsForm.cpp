/*
 * Shows the link's five timeouts as texts in a dialog and hands the edited texts to ApplyDelays
 * with the link and Messages. The dialog stays open after applying, and Exit closes it.
 * DelayTextsOf, ApplyDelays and Fields share one order: read interval, read multiplier, read
 * constant, write multiplier, write constant.
 */
#include "serial/forms/TTimeOutsForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include "serial/DelaySettings.h"
#include "serial/SerialLink.h"

namespace veltan {

TTimeOutsForm::TTimeOutsForm(SerialLink& link, Messages& messages, QWidget* parent)
    : QDialog(parent), link_(link), messages_(messages) {
  setObjectName("TTimeOutsForm");
  setWindowTitle(tr("Delay settings"));
  const DelayTexts texts = DelayTextsOf(link_.Timeouts());
  // The object names follow the same order as Fields and the texts.
  const char* fieldNames[] = {"ReadIntervalEdit", "ReadMultiplierEdit", "ReadConstantEdit",
                              "WriteMultiplierEdit", "WriteConstantEdit"};
  for (int i = 0; i < kDelayFields; ++i) {
    Fields[i] = new QLineEdit(QString::fromStdString(texts[i]));
    Fields[i]->setObjectName(fieldNames[i]);
  }
  auto* reading = new QGroupBox(tr("Read delays"));
  auto* readForm = new QFormLayout(reading);
  // Fields 0 to 2 form the read group and 3 and 4 the write group, matching the order of the
  // texts.
  readForm->addRow(tr("Maximum interval, ms"), Fields[0]);
  readForm->addRow(tr("Multiplier, ms"), Fields[1]);
  readForm->addRow(tr("Constant, ms"), Fields[2]);
  auto* writing = new QGroupBox(tr("Write delays"));
  auto* writeForm = new QFormLayout(writing);
  writeForm->addRow(tr("Multiplier, ms"), Fields[3]);
  writeForm->addRow(tr("Constant, ms"), Fields[4]);

  ApplyButton = new QPushButton(tr("Set delays"));
  ApplyButton->setObjectName("ApplyButton");
  ExitButton = new QPushButton(tr("Exit"));
  ExitButton->setObjectName("ExitButton");
  HelpButton = new QPushButton(tr("Help"));
  HelpButton->setObjectName("HelpButton");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ApplyButton);
  buttons->addWidget(ExitButton);
  buttons->addWidget(HelpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(reading);
  layout->addWidget(writing);
  layout->addLayout(buttons);
  connect(ApplyButton, &QPushButton::clicked, this, &TTimeOutsForm::ApplyClick);
  // Exit accepts without applying, so typed values not yet applied are dropped.
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpButton, &QPushButton::clicked, this, &TTimeOutsForm::HelpClick);

  // Sized to its contents first, so the centring uses the real size; without a screen the dialog
  // stays where it is.
  adjustSize();
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void TTimeOutsForm::ApplyClick() {
  DelayTexts texts;
  // All five texts go together, so the timeouts change in one call.
  for (int i = 0; i < kDelayFields; ++i) texts[i] = Fields[i]->text().toStdString();
  const auto focus = ApplyDelays(link_, texts, messages_);
  // Only fields whose text is empty after the call are cleared; the others keep what was typed.
  for (int i = 0; i < kDelayFields; ++i)
    if (texts[i].empty()) Fields[i]->clear();
  // A returned index marks the field to correct, and that field gets the focus.
  if (focus) Fields[*focus]->setFocus();
}

void TTimeOutsForm::HelpClick() {
  // The help text explains each field in the same order as the form and gives their defaults.
  QMessageBox box(QMessageBox::Information, tr("About the read and write delays"),
                  tr("The delays are the port's serial timeouts, in milliseconds.\n\n"
                     "Maximum interval: the longest pause allowed between two received "
                     "characters; -1 makes a read return at once with what has arrived.\n"
                     "Read multiplier and constant: a whole read may take multiplier x "
                     "characters + constant milliseconds.\n"
                     "Write multiplier and constant: the same for a whole write; 0 and 0 set "
                     "no limit.\n\n"
                     "The COM-port block sends one character and reads the last one received "
                     "at every step, so the defaults (-1, 5, 0, 0, 0) suit it."),
                  QMessageBox::Ok, this);
  box.setObjectName("TimeOutsHelp");
  box.exec();
}

}  // namespace veltan
