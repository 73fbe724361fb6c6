/*
 * A modal dialog edits three folder paths held in the Configuration it references, which it does
 * not own. Load copies the current folders into the edits. Default shows defaults computed on a
 * copy, so nothing changes until OK. OK writes the edits back and saves them. Each row's Browse
 * button opens the folder chooser at its edit's current text.
 */
#include "shell/forms/TPathForm.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "shell/Configuration.h"

namespace veltan {

TPathForm::TPathForm(Configuration& config, QWidget* parent) : QDialog(parent), config_(config) {
  setObjectName("TPathForm");
  setWindowTitle(tr("Path"));
  auto* form = new QFormLayout;
  // Builds one labelled row of an edit and a Browse button and returns the edit. The button's
  // lambda captures that edit, so each button fills only its own row.
  auto row = [&](const QString& label) {
    auto* edit = new QLineEdit;
    edit->setMinimumWidth(360);
    auto* browse = new QPushButton(tr("Browse..."));
    connect(browse, &QPushButton::clicked, this, [this, edit] {
      const QString folder =
          QFileDialog::getExistingDirectory(this, tr("Choose the working folder"), edit->text());
      // A cancelled chooser returns an empty string and leaves the edit as it was.
      if (!folder.isEmpty()) edit->setText(folder);
    });
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    line->addWidget(browse);
    form->addRow(label, line);
    return edit;
  };
  schemes_ = row(tr("Schemes"));
  points_ = row(tr("Diagrams"));
  tests_ = row(tr("Test schemes"));
  auto* buttons = new QDialogButtonBox;
  auto* defaults = buttons->addButton(tr("&Default"), QDialogButtonBox::ResetRole);
  buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  connect(defaults, &QPushButton::clicked, this, &TPathForm::DefaultClick);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPathForm::OKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TPathForm::ShowFolders(const Configuration& config) {
  schemes_->setText(QString::fromStdString(config.SchemesFolder));
  points_->setText(QString::fromStdString(config.PointsFolder));
  tests_->setText(QString::fromStdString(config.TestsFolder));
}

void TPathForm::Load() { ShowFolders(config_); }

void TPathForm::DefaultClick() {
  // The defaults are set on a copy, so Cancel still leaves config_ as it was.
  Configuration defaults = config_;
  defaults.SetDefaultPaths();
  ShowFolders(defaults);
}

void TPathForm::OKClick() {
  config_.SchemesFolder = schemes_->text().toStdString();
  config_.PointsFolder = points_->text().toStdString();
  config_.TestsFolder = tests_->text().toStdString();
  try {
    config_.SavePaths();
  } catch (const std::exception&) {
    // The folders still apply for this session.
  }
  // The dialog closes whether or not the save succeeded.
  accept();
}

}  // namespace veltan
