#include "tools/CliCommon.h"

#include <cstdio>

void CliErr(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void CliOut(const QString& text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

QString CliCell(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  text.remove(QLatin1Char('\r'));
  return text;
}

bool CliTakeOption(QStringList& args, const QString& name, QString* value) {
  const int at = args.indexOf(name);
  if (at < 0) return true;
  if (at + 1 >= args.size()) {
    CliErr(name + QStringLiteral(" needs a value"));
    return false;
  }
  *value = args[at + 1];
  args.remove(at, 2);
  return true;
}

bool CliTakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }
