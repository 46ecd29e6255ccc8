/*
 * Shows the modal about box. Its caption is the About menu text with menu markup removed, its icon
 * the program icon drawn at 64 pixels and its main line the name and version. Its detail is the
 * details message filled with the data folder and the language file's path.
 */
#include "app/about_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include "lang/format.h"
#include "lang/msg_app.h"
#include "lang/msg_menus.h"
#include "ui/app_context.h"
#include "ui/pictures.h"
#include "ui/qt_prompt.h"

namespace qrt {

void ShowAboutBox(const AppContext& ctx, QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setWindowTitle(PlainMenuText(ctx.Tr(msg::kMenuAbout)));
  box.setIconPixmap(QPixmap::fromImage(DrawAppIcon(64)));
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringLiteral("QRT-506M  " QRT_VERSION_TEXT));
  const std::string details = FormatText(ctx.texts.Text(msg::kAboutDetails), {ctx.dataDir, ctx.texts.Path()});
  box.setInformativeText(QString::fromUtf8(details.c_str()));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

}  // namespace qrt
