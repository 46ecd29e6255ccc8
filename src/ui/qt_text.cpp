/*
 * Cuts a language-file label at its first tab, then drops its mnemonic ampersands for spoken
 * names.
 */
#include "ui/qt_text.h"

namespace qrt {

QString WithoutShortcut(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  return tab < 0 ? text : text.left(tab);
}

QString SpokenLabel(const QString& text) {
  QString label = WithoutShortcut(text);
  for (qsizetype i = 0; i < label.size(); ++i)
    if (label[i] == QLatin1Char('&')) label.remove(i, 1);  // "&&" keeps one
  return label;
}

}  // namespace qrt
