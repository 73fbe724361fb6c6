/*
 * A help window over HTML pages in the Qt resource folder ":/help/<language>". Each entry in the
 * contents and search lists keeps its page file name in the UserRole data, and ShowPage turns that
 * name into a qrc URL for the browser. Changing the language refills the contents and the
 * browser's search path, and the search reads every page of the current language again.
 */
#include "shell/forms/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QVBoxLayout>

namespace veltan {

namespace {

QString PageTitle(const QString& path) {
  QFile file(path);
  // An unreadable page is listed under its file's base name.
  if (!file.open(QIODevice::ReadOnly)) return QFileInfo(path).baseName();
  const QString html = QString::fromUtf8(file.readAll());
  // Non-greedy, and the dot also matches line breaks, so a title written across lines is still
  // found.
  const auto match =
      QRegularExpression("<title>(.*?)</title>", QRegularExpression::DotMatchesEverythingOption)
          .match(html);
  return match.hasMatch() ? match.captured(1).trimmed() : QFileInfo(path).baseName();
}

QString PlainText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString text = QString::fromUtf8(file.readAll());
  // Markup is removed so the search matches only visible text. Entities stay as written.
  text.remove(QRegularExpression("<[^>]*>"));
  return text;
}

// An entry that opens `page` of `dir`, named by the page's title.
void AddPage(QListWidget* list, const QDir& dir, const QString& page) {
  auto* item = new QListWidgetItem(PageTitle(dir.filePath(page)));
  item->setData(Qt::UserRole, page);
  list->addItem(item);
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("HelpViewer");
  setWindowTitle(tr("Help"));
  resize(900, 640);
  contents_ = new QListWidget;
  search_ = new QLineEdit;
  search_->setPlaceholderText(tr("Search"));
  results_ = new QListWidget;
  browser_ = new QTextBrowser;
  browser_->setOpenLinks(true);
  auto* back = new QPushButton(tr("< Back"));
  auto* forward = new QPushButton(tr("Forward >"));
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // The buttons follow the browser's history, so they are enabled only when there is a page to go
  // to.
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* side = new QWidget;
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  auto* navigation = new QHBoxLayout;
  navigation->addWidget(back);
  navigation->addWidget(forward);
  sideLayout->addLayout(navigation);
  sideLayout->addWidget(new QLabel(tr("Contents")));
  sideLayout->addWidget(contents_, 2);
  sideLayout->addWidget(search_);
  sideLayout->addWidget(results_, 1);
  auto* splitter = new QSplitter;
  splitter->addWidget(side);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(splitter);
  auto open = [this](QListWidgetItem* item) {
    if (item) ShowPage(item->data(Qt::UserRole).toString());
  };
  // Both click and activation open the entry, so a single click or Enter is enough.
  connect(contents_, &QListWidget::itemActivated, this, open);
  connect(contents_, &QListWidget::itemClicked, this, open);
  connect(results_, &QListWidget::itemActivated, this, open);
  connect(results_, &QListWidget::itemClicked, this, open);
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
  FillContents();
}

void HelpViewer::SetLanguage(const QString& code) {
  // The same language keeps the lists and the page shown.
  if (code == language_) return;
  language_ = code;
  FillContents();
}

void HelpViewer::FillContents() {
  // The search path lets relative links and images resolve inside the language's folder.
  browser_->setSearchPaths({":/help/" + language_});
  contents_->clear();
  const QDir dir(":/help/" + language_);
  QStringList pages = dir.entryList({"*.html"}, QDir::Files, QDir::Name);
  pages.removeAll("index.html");
  // index.html always comes first. It is also added when the folder has none; it is then listed as
  // "index".
  pages.prepend("index.html");
  for (const QString& page : pages) AddPage(contents_, dir, page);
}

void HelpViewer::ShowPage(const QString& page, const QString& anchor) {
  browser_->setSource(
      QUrl("qrc:/help/" + language_ + "/" + page + (anchor.isEmpty() ? QString() : "#" + anchor)));
}

void HelpViewer::Search(const QString& text) {
  results_->clear();
  // Blank text only clears the earlier results.
  if (text.trimmed().isEmpty()) return;
  const QDir dir(":/help/" + language_);
  for (const QString& page : dir.entryList({"*.html"}, QDir::Files, QDir::Name)) {
    if (PlainText(dir.filePath(page)).contains(text, Qt::CaseInsensitive))
      AddPage(results_, dir, page);
  }
  // This placeholder entry carries no page name in its data.
  if (results_->count() == 0) results_->addItem(tr("Nothing found"));
}

}  // namespace veltan
