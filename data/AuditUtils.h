#pragma once
#include <QLoggingCategory>
#include <QString>

// The audit log: who did what to the hotel, one line each in the program's log file
// (LogFileName), never on standard error (the command's own message says it there
// once). Each line names the account and gives paths whole; no password, card number
// or other guest data is ever written.
Q_DECLARE_LOGGING_CATEGORY(lcAudit)

// The staff member logged in at this desk, added to the system account in every
// line from now on; empty when nobody is.
void SetAuditStaff(const QString& staffName);
// "account unix-name" or "account unix-name, staff Name".
QString AuditAccount();
// Writes "AUDIT <account>: <event>".
void Audit(const QString& event);
// A file or folder named in an audit line: its absolute path.
QString AuditPath(const QString& path);

class TConnection;
// Where the connection is, for an audit line: the file's absolute path, or the
// server's connection text (which never holds the password).
QString AuditPlace(const TConnection& connection);
// A login at the desk: accepted (and from now on the staff member of every line),
// refused, or not checked because the database could not be read.
void AuditLogin(const QString& userName, const TConnection& connection, bool accepted, bool readFailed);
