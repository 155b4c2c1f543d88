#pragma once
#include "model/OperationResult.h"
#include <QDate>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The benchmarks' demo hotel (by default 200 rooms, 3 years, 30,000 guests) in folder,
// made the first time with today as its date; false (and said on stderr) when it
// cannot be made.
bool MakeBenchHotel(const QString& folder, const QDate& today, int rooms = 200, int guests = 30000);

// The middle value (the mean of the two middle ones of an even count); 0 for none.
double Median(std::vector<double> values);
// The processor time the process has used, which a machine busy with other work
// disturbs less than the wall clock.
double ProcessCPUMilliseconds();

// Milliseconds of each of several runs of one piece of work: wall clock and process CPU,
// and the CPU of the database server's side when a source for it is set.
struct TTimes {
  std::vector<double> Wall;
  std::vector<double> CPU;
  std::vector<double> ServerCPU;
};

// Where Measure reads the CPU milliseconds a database server has spent for this
// process so far (its backend's); none (the default) records no server CPU.
void SetServerCPUSource(std::function<double()> source);
// The CPU milliseconds a process has run so far, any process of the machine (from
// /proc, in nanoseconds); -1 when it cannot be read.
double OtherProcessCPUMilliseconds(long long pid);

// Times runs calls of work, each after before (untimed) when given.
TTimes Measure(int runs, const std::function<void()>& work, const std::function<void()>& before = {});

// A step a measurement cannot go on without: a failure ends the bench, naming it.
inline void Must(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bench: %s failed\n", what);
  std::exit(1);
}
inline void Must(const TResult& result, const char* what) { Must(result.IsOk(), what); }
