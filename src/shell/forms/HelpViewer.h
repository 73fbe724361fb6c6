// The help viewer: contents, full-text search and the pages of the current language.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

namespace veltan {

class HelpViewer final : public QDialog {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);
  void SetLanguage(const QString& code);  // "en", "ru", "ro"
  void ShowPage(const QString& page, const QString& anchor = QString());
  void FocusSearch() { search_->setFocus(); }
  void Search(const QString& text);
  QTextBrowser* Browser() { return browser_; }
  QListWidget* Results() { return results_; }

 private:
  void FillContents();
  QString language_ = "en";
  QListWidget* contents_;
  QLineEdit* search_;
  QListWidget* results_;
  QTextBrowser* browser_;
};

}  // namespace veltan
