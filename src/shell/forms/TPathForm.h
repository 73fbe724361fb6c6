// The paths window: the folders of schemes, point files and test schemes.
#pragma once

#include <QDialog>
#include <QLineEdit>

namespace veltan {

struct Configuration;

class TPathForm final : public QDialog {
  Q_OBJECT
 public:
  TPathForm(Configuration& config, QWidget* parent = nullptr);
  void Load();
  QLineEdit* SchemesEdit() { return schemes_; }
  void OKClick();
  void DefaultClick();

 private:
  void ShowFolders(const Configuration& config);
  Configuration& config_;
  QLineEdit* schemes_;
  QLineEdit* points_;
  QLineEdit* tests_;
};

}  // namespace veltan
