// A plain look at recorded curves until the graph viewer takes over: each curve scaled into
// the window with its caption.
#pragma once

#include <QDialog>

#include "platform/Host.h"

namespace veltan {

class GraphDialog final : public QDialog {
  Q_OBJECT
 public:
  GraphDialog(const GraphRequest& request, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  GraphRequest request_;
};

}  // namespace veltan
