/*
 * Maps right numbers to the Form.Action keys they grant, through one table indexed by the right
 * minus one. RightKeys reads one entry. DecodeRights and RightNumbers turn a role's "|"-separated
 * RightStr into key text or into sorted numbers. RightOfKey searches the table the other way. An
 * entry may hold several keys separated by ";", so one right can enable actions on several forms.
 */
#include "data/RightUtils.h"

#include <algorithm>

#include "data/SQLUtils.h"

namespace {
// Keys granted by rights 1..kRightCount, in right order.
const char* const kRightKeys[kRightCount] = {
    "ReservationSectionForm.SearchAction",
    "RoomSearchCenterSectionForm.SearchAction",
    "GuestSectionForm.SearchAction",
    "RoomTypeSectionForm.SearchAction",
    "RoomRateSectionForm.SearchAction",
    "RoomSectionForm.SearchAction",
    "ServiceSectionForm.SearchAction",
    "AdminSectionForm.SearchAction",
    "PermissionSectionForm.SearchAction",
    "MainForm.CommonOptionAction",
    "MainForm.ChangePasswordAction",
    "MainForm.BackupDBAction",
    "MainForm.RestoreDBAction",
    "MainForm.DailyOccupancyReportAction",
    "MainForm.OccupancyRatioReportAction",
    "ReservationSectionForm.AddAction;RoomSearchCenterSectionForm.ReservationAction",
    "ReservationSectionForm.EditAction;RoomSearchCenterSectionForm.ReservationEditAction",
    "ReservationSectionForm.DeleteAction",
    "ReservationSectionForm.InvoiceAction;RoomSearchCenterSectionForm.PrintInvoiceAction",
    "ReservationSectionForm.ReceiptAction;RoomSearchCenterSectionForm.PrintReceiptAction",
    "ReservationSectionForm.DescriptionEditAction",
    "GuestSectionForm.AddAction",
    "GuestSectionForm.EditAction",
    "GuestSectionForm.DeleteAction",
    "GuestSectionForm.DescriptionEditAction",
    "RoomTypeSectionForm.AddAction",
    "RoomTypeSectionForm.EditAction",
    "RoomTypeSectionForm.DeleteAction",
    "RoomTypeSectionForm.DescriptionEditAction",
    "RoomRateSectionForm.AddAction",
    "RoomRateSectionForm.EditAction",
    "RoomRateSectionForm.DeleteAction",
    "RoomRateSectionForm.UpdateAction",
    "RoomSectionForm.AddAction",
    "RoomSectionForm.EditAction;RoomSearchCenterSectionForm.RoomEditAction",
    "RoomSectionForm.DeleteAction",
    "RoomSectionForm.DescriptionEditAction",
    "ServiceSectionForm.AddAction",
    "ServiceSectionForm.EditAction",
    "ServiceSectionForm.DeleteAction",
    "ServiceSectionForm.DescriptionEditAction",
    "AdminSectionForm.DepartmentAddAction",
    "AdminSectionForm.DepartmentEditAction",
    "AdminSectionForm.DepartmentDeleteAction",
    "AdminSectionForm.StaffAddAction",
    "AdminSectionForm.StaffEditAction",
    "AdminSectionForm.StaffDeleteAction",
    "AdminSectionForm.ResetPasswordAction",
    "AdminSectionForm.DescriptionEditAction",
    "PermissionSectionForm.AddAction",
    "PermissionSectionForm.EditAction",
    "PermissionSectionForm.DeleteAction",
    "MainForm.ServiceReportAction",
    "MainForm.GuestReportAction",
    "MainForm.CountryReportAction",
    "MainForm.DailySaleReportAction",
    "MainForm.MonthlySaleReportAction",
    "OptionForm.ChannelAction",
    "TodaySectionForm.SearchAction",
    "HousekeepingSectionForm.SearchAction;HousekeepingSectionForm.StateAction;"
    "HousekeepingSectionForm.OutOfOrderAction;HousekeepingSectionForm.PrintAction",
    "MainForm.DayCloseAction;DayCloseSectionForm.CloseDayAction;DayCloseSectionForm.NoShowAction",
    "ReservationSectionForm.RegistrationCardAction",
};
}  // namespace

QStringList RightKeys(int right) {
  // A number held for a right not here yet grants nothing.
  if (right < 1 || right > kRightCount || kRightKeys[right - 1][0] == '\0') return {};
  // Right 16 gives "ReservationSectionForm.AddAction" and
  // "RoomSearchCenterSectionForm.ReservationAction". Right 60 is written as two adjacent literals
  // that join into one entry of four keys.
  return QString::fromLatin1(kRightKeys[right - 1]).split(QLatin1Char(';'));
}

QString DecodeRights(const QString& rightStr) {
  QString text;
  // The keys come in the RightStr's order, and a repeated number repeats its keys. For example
  // "1|16" gives
  // "ReservationSectionForm.SearchAction;ReservationSectionForm.AddAction;RoomSearchCenterSectionForm.ReservationAction;".
  for (const QString& piece : SplitString(rightStr, QStringLiteral("|"))) {
    const int right = StrToIntSafe(piece);
    if (right >= 1 && right <= kRightCount && kRightKeys[right - 1][0] != '\0')
      text += QString::fromLatin1(kRightKeys[right - 1]) + QLatin1Char(';');
  }
  // When no piece names a right with keys, the result is empty.
  return text;
}

QList<int> RightNumbers(const QString& rightStr) {
  QList<int> numbers;
  for (const QString& piece : SplitString(rightStr, QStringLiteral("|"))) {
    const int right = StrToIntSafe(piece);
    // Duplicates are dropped with contains, a linear check over at most kRightCount numbers;
    // unlike DecodeRights, this does not test whether the entry holds keys.
    if (right >= 1 && right <= kRightCount && !numbers.contains(right)) numbers << right;
  }
  // Example: "16|2|16|99" gives [2, 16], since the second 16 repeats and 99 is above kRightCount.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

int RightOfKey(const QString& key) {
  // Each right's entry is split again on every call. The lowest right listing the key wins:
  // "RoomSearchCenterSectionForm.ReservationAction" gives 16.
  for (int right = 1; right <= kRightCount; ++right)
    if (RightKeys(right).contains(key)) return right;
  // 0 is never a right number, so it is free to mean no match.
  return 0;
}
