#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace qrt {

bool UseQtTranslations(const QString& languageCode) {
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  if (languageCode.isEmpty() || languageCode == QLatin1String("en")) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qt_de" gathers the catalogues of every Qt module (qtbase_de among them).
  if (!translator->load(QLocale(languageCode), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace qrt
