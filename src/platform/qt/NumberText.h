// Numbers as people type them into the desktop's fields: a comma is the decimal sign wherever the
// user's locale writes one, so "1,5" is one and a half. The engine reads numbers with a point.
#pragma once

#include <QString>

namespace veltan {

// The text with its one decimal comma made a point; a text with two commas, or a comma and a
// point, is left as it is (and so is not a number).
inline QString NumberText(const QString& typed) {
  if (typed.count(',') != 1 || typed.contains('.')) return typed;
  QString text = typed;
  text.replace(',', '.');
  return text;
}

}  // namespace veltan
