#include "app/about_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include "lang/format.h"
#include "ui/app_context.h"
#include "ui/pictures.h"
#include "ui/qt_prompt.h"

namespace qrt {

void ShowAboutBox(const AppContext& ctx, QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setWindowTitle(PlainMenuText(ctx.Tr(10003902)));
  box.setIconPixmap(QPixmap::fromImage(DrawAppIcon(64)));
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringLiteral("QRT-506M  " QRT_VERSION_TEXT));
  const std::string details = FormatText(ctx.texts.Text(10830001), {ctx.dataDir, ctx.texts.Path()});
  box.setInformativeText(QString::fromUtf8(details.c_str()));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

}  // namespace qrt
