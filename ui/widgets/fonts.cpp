#include "ui/widgets/fonts.h"

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QString::fromUtf8(kControlFace), "AR PL UMing TW");
  QFont::insertSubstitution(kLabel8Face, "URW Bookman");
}

QFont PixelFont(const char* face, int pixels, bool bold) {
  QFont font(QString::fromUtf8(face));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
