// Frame manager operations of the settings dialog: company defaults and the logo file.
#include <QFile>
#include <QImage>

#include "data/InstallFolderUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/SafeFileUtils.h"

QString TFrameManager::CompanySettingDefault(const QString& ident) {
  static const struct {
    const char* Ident;
    const char* Default;
  } kDefaults[] = {
      {"Name", "Corvane Software Company Inc."},
      {"Address", "1 Harbour Street"},
      {"City", "Porthaven, PH 10001"},
      {"Phone", "Tel: +1 555 0100"},
      {"Email", "info@example.com"},
      {"WelcomeSlogan", "Thank you for staying with us, we hope to have you again with us."},
  };
  for (const auto& entry : kDefaults)
    if (ident == QLatin1String(entry.Ident)) return QString::fromLatin1(entry.Default);
  return QString();
}

QString TFrameManager::GetCompanySetting(const QString& ident) const {
  return GetConfigStr(QStringLiteral("Company"), ident, CompanySettingDefault(ident));
}

QString TFrameManager::LogoFileName() { return GetDataFolder() + QStringLiteral("Logo.jpg"); }

bool TFrameManager::ReplaceLogo(const QString& sourceFile, QString* reason) {
  QFile source(sourceFile);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.readAll();
  source.close();
  // Invoices draw the logo as a picture: a file that is none would spoil every document.
  if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) return false;
  // Written beside the old logo and swapped in whole, so a failure keeps the old one.
  return WriteFileWhole(LogoFileName(), bytes, reason);
}
