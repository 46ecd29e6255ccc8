#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace qrt {

bool UseQtTranslations(const QString& languageCode) {
  // Qt formats dates, sizes and the file dialog's type names by the default locale: that of
  // the language in force, with the user's own conventions where they are of that language
  // (a British user's dates under the English file).
  const QLocale system = QLocale::system();
  const QLocale wanted(languageCode.isEmpty() ? QStringLiteral("en") : languageCode);
  QLocale::setDefault(system.language() == wanted.language() ? system : wanted);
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
