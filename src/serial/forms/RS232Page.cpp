/*
 * Shows one SerialLink on a panel page: six lamps for line signals and traffic, an editable port
 * box, four command buttons and a label with the counts and last bytes. A QTimer calls Refresh
 * every kLampPeriodMs, and the link's onOpenChanged hook also calls it after the port opens or
 * closes. The destructor clears that hook, since it captures this page. The buttons pass the box's
 * text to the link or open the settings and delay dialogs.
 */
#include "serial/forms/RS232Page.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "serial/SerialLink.h"
#include "serial/forms/TPortSettingsForm.h"
#include "serial/forms/TTimeOutsForm.h"

namespace veltan {

namespace {

// The port box asks for the ports present each time it opens, so a device plugged in later
// shows up; the text typed or chosen stays.
class PortBox final : public QComboBox {
 public:
  explicit PortBox(RS232Page& page) : page_(page) {}
  // Refilled just before the list drops down, so devices plugged in after the page was built
  // appear.
  void showPopup() override {
    page_.FillPortBox();
    QComboBox::showPopup();
  }

 private:
  RS232Page& page_;
};

// A missing byte shows as "-", a present one as its decimal value.
QString Byte(std::optional<std::uint8_t> byte) {
  return byte ? QString::number(*byte) : QStringLiteral("-");
}

}  // namespace

Lamp::Lamp(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
  setFixedSize(16, 16);
}

void Lamp::SetLit(bool lit) {
  // Repaints only when the state changes, since Refresh calls this for every lamp at each tick.
  if (lit == lit_) return;
  lit_ = lit;
  update();
}

void Lamp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::darkGray);
  // An unlit lamp keeps its colour at a quarter of the brightness; the ellipse is inset so the pen
  // stays inside the widget.
  painter.setBrush(lit_ ? color_ : color_.darker(400));
  painter.drawEllipse(rect().adjusted(1, 1, -2, -2));
}

RS232Page::RS232Page(SerialLink& link, Messages& messages, QWidget* parent)
    : QWidget(parent), link_(link), messages_(messages) {
  setObjectName("RS232Page");
  const QColor purple(128, 0, 128);
  const struct {
    const char* label;
    QColor color;
  } lamps[] = {{"CTS", purple},      {"DSR", purple}, {"RLSD", purple},
               {"Ring", Qt::yellow}, {"Tx", Qt::red}, {"Rx", Qt::green}};
  auto* lampGrid = new QGridLayout;
  // Lamp i goes to row i / 3 and column i % 3: CTS, DSR and RLSD on the first row, Ring, Tx and Rx
  // on the second. This order must match the indices Refresh uses.
  for (int i = 0; i < 6; ++i) {
    Lamps[i] = new Lamp(lamps[i].color);
    Lamps[i]->setObjectName(QString("Lamp") + lamps[i].label);
    auto* label = new QLabel(lamps[i].label);
    auto* cell = new QHBoxLayout;
    cell->addWidget(Lamps[i]);
    cell->addWidget(label);
    cell->addStretch();
    lampGrid->addLayout(cell, i / 3, i % 3);
  }
  ComboBox2 = new PortBox(*this);
  ComboBox2->setObjectName("ComboBox2");
  ComboBox2->setEditable(true);
  // Typed names are not added to the list, which FillPortBox rebuilds from the link anyway.
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  FillPortBox();
  // The box starts with the name the link starts with, so the first command uses the same port.
  ComboBox2->setCurrentText(SerialLink::kInitialPortName);
  SettingsButton = new QPushButton;
  SettingsButton->setObjectName("SettingsButton");
  DelaysButton = new QPushButton;
  DelaysButton->setObjectName("DelaysButton");
  CheckButton = new QPushButton;
  CheckButton->setObjectName("CheckButton");
  OpenPortButton = new QPushButton;
  OpenPortButton->setObjectName("OpenPortButton");
  ExchangeLabel = new QLabel;
  ExchangeLabel->setObjectName("ExchangeLabel");
  ExchangeLabel->setWordWrap(true);

  auto* buttons = new QGridLayout;
  buttons->addWidget(SettingsButton, 0, 0);
  buttons->addWidget(DelaysButton, 0, 1);
  buttons->addWidget(CheckButton, 1, 0);
  buttons->addWidget(OpenPortButton, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lampGrid);
  layout->addWidget(ComboBox2);
  layout->addLayout(buttons);
  layout->addWidget(ExchangeLabel);
  layout->addStretch();

  connect(SettingsButton, &QPushButton::clicked, this, &RS232Page::SettingsClick);
  connect(DelaysButton, &QPushButton::clicked, this, &RS232Page::DelaysClick);
  connect(CheckButton, &QPushButton::clicked, this, &RS232Page::CheckClick);
  connect(OpenPortButton, &QPushButton::clicked, this, &RS232Page::OpenPortClick);
  // Keeps the caption and lamps current whichever command, or which failure, opened or closed the
  // port.
  link_.onOpenChanged = [this] {
    UpdateOpenCaption();
    Refresh();
  };
  lampTimer_ = new QTimer(this);
  lampTimer_->setInterval(kLampPeriodMs);
  connect(lampTimer_, &QTimer::timeout, this, &RS232Page::Refresh);
  lampTimer_->start();
  // Retranslate sets the captions and also refreshes.
  Retranslate();
  Refresh();
}

RS232Page::~RS232Page() { link_.onOpenChanged = nullptr; }

void RS232Page::FillPortBox() {
  const QString text = ComboBox2->currentText();
  // Signals are blocked while the list is rebuilt, and the text read before clearing is put back,
  // so refilling neither fires change handlers nor loses what was typed.
  QSignalBlocker blocker(ComboBox2);
  ComboBox2->clear();
  for (const std::string& name : link_.PortsPresent())
    ComboBox2->addItem(QString::fromStdString(name));
  ComboBox2->setCurrentText(text);
}

void RS232Page::SettingsClick() {
  // Opens the box's port only if none is open; an open port is edited under its own name, whatever
  // the box says.
  link_.OpenForSettings(ComboBox2->currentText().toStdString());
  // The dialog edits the settings whether or not the port could be opened: they are applied at
  // the next open.
  TPortSettingsForm form(QString::fromStdString(link_.PortName()), link_.Settings(), this);
  if (form.exec() == QDialog::Accepted)
    if (const auto settings = form.Settings()) link_.SetSettings(*settings);
}

void RS232Page::DelaysClick() {
  TTimeOutsForm form(link_, messages_, this);
  form.exec();
}

void RS232Page::CheckClick() { link_.Check(); }

void RS232Page::OpenPortClick() {
  // Set first so UpdateOpenCaption switches the caption from the initial one to Close or Open.
  toggled_ = true;
  link_.OpenOrClose(ComboBox2->currentText().toStdString());
  UpdateOpenCaption();
}

void RS232Page::UpdateOpenCaption() {
  // Until the open button is first used, the caption stays the one Retranslate sets.
  if (toggled_) OpenPortButton->setText(link_.Connected() ? tr("Close") : tr("Open"));
}

void RS232Page::Refresh() {
  const LineSignals lines = link_.Lines();
  Lamps[0]->SetLit(lines.cts);
  Lamps[1]->SetLit(lines.dsr);
  Lamps[2]->SetLit(lines.rlsd);
  Lamps[3]->SetLit(lines.ring);
  // Tx and Rx light for a lamp period after characters went or came.
  Lamps[4]->SetLit(link_.SentCount() != seenSent_);
  Lamps[5]->SetLit(link_.ReceivedCount() != seenReceived_);
  seenSent_ = link_.SentCount();
  seenReceived_ = link_.ReceivedCount();
  // A closed port shows as closed rather than its description.
  const QString port = link_.Connected() ? QString::fromStdString(link_.Described()) : tr("closed");
  ExchangeLabel->setText(tr("Port: %1\nSent: %2 (last %3)\nReceived: %4 (last %5)")
                             .arg(port)
                             .arg(link_.SentCount())
                             .arg(Byte(link_.LastSent()))
                             .arg(link_.ReceivedCount())
                             .arg(Byte(link_.LastReceived())));
}

void RS232Page::Retranslate() {
  SettingsButton->setText(tr("Set up"));
  DelaysButton->setText(tr("Delays"));
  CheckButton->setText(tr("Check"));
  // Keeps Close/Open once the button has been used, so a language change does not bring back the
  // initial caption.
  if (toggled_)
    UpdateOpenCaption();
  else
    OpenPortButton->setText(tr("Open port"));
  Refresh();
}

void RS232Page::changeEvent(QEvent* event) {
  // The base handler still runs for every event type.
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

}  // namespace veltan
