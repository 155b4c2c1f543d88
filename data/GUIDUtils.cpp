/*
 * Random QUuid in braced form, upper-cased, for new record IDs.
 */
#include "data/GUIDUtils.h"

#include <QUuid>

QString NewGUID() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }
