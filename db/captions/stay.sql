-- The stay as it really happens: leaving early or late, no-show, a check-in undone,
-- the editor's re-pricing question and the reservation's history.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationSectionForm', 'NoShowAction', 'No &presentado'),
  (2, 'ReservationSectionForm', 'UndoCheckInAction', 'Desha&cer llegada'),
  (2, 'ReservationSectionForm', 'ReleaseNights', '%4 noches reservadas después de hoy: ¿liberarlas?

La reserva %1 termina entonces hoy. Total %2 → %3.'),
  (2, 'ReservationSectionForm', 'ExtendToToday', 'La reserva %1 terminaba antes de hoy: ¿prolongar la estancia hasta hoy y registrar la salida del huésped?

Total %2 → %3.'),
  (2, 'ReservationSectionForm', 'NoShowQuestion', '¿Registrar la reserva %1 como no presentada? Sus noches liberan la habitación.'),
  (2, 'ReservationSectionForm', 'NoShowFeeQuestion', '¿Cobrar el cargo por no presentación?'),
  (2, 'ReservationSectionForm', 'UndoCheckInQuestion', '¿Deshacer la llegada de la reserva %1? Vuelve a Confirmada.'),
  (2, 'ReservationSectionForm', 'StayChangedElsewhere', 'Esta reserva se cambió en otro puesto mientras tanto. No se hizo nada.'),
  (2, 'ReservationSectionForm', 'StayChangeFailed', 'No se pudo cambiar la reserva. Inténtelo de nuevo.'),
  (2, 'ReservationEditForm', 'grpHistory', 'Historial'),
  (2, 'ReservationEditForm', 'colHistoryTime', 'Hora'),
  (2, 'ReservationEditForm', 'colHistoryStaff', 'Usuario'),
  (2, 'ReservationEditForm', 'colHistoryDesk', 'Puesto'),
  (2, 'ReservationEditForm', 'colHistoryAction', 'Acción'),
  (2, 'ReservationEditForm', 'colHistoryDetail', 'Qué cambió'),
  (2, 'ReservationEditForm', 'HistoryBooked', 'Reservada'),
  (2, 'ReservationEditForm', 'HistoryChanged', 'Cambiada'),
  (2, 'ReservationEditForm', 'HistoryCheckedin', 'Llegada'),
  (2, 'ReservationEditForm', 'HistoryCheckedout', 'Salida'),
  (2, 'ReservationEditForm', 'HistoryCheckedoutearly', 'Salida anticipada'),
  (2, 'ReservationEditForm', 'HistoryCheckedoutlate', 'Salida tardía'),
  (2, 'ReservationEditForm', 'HistoryCancelled', 'Cancelada'),
  (2, 'ReservationEditForm', 'HistoryDeleted', 'Eliminada'),
  (2, 'ReservationEditForm', 'HistoryNoshow', 'No presentada'),
  (2, 'ReservationEditForm', 'HistoryConfirmed', 'Confirmada'),
  (2, 'ReservationEditForm', 'HistoryCheckinundone', 'Llegada deshecha'),
  (2, 'ReservationEditForm', 'HistoryExtended', 'Prolongada'),
  (2, 'ReservationEditForm', 'HistoryShortened', 'Acortada'),
  (2, 'ReservationEditForm', 'HistoryMoved', 'Cambio de habitación'),
  (2, 'ReservationEditForm', 'RepriceQuestion', 'Las tarifas de la habitación %1 cambian el precio de %2 noches ya reservadas.
Total de habitación con los precios reservados: %3
Total de habitación con las tarifas nuevas: %4

¿Cambiar el precio de las noches reservadas?'),
  (2, 'RoomSearchCenterSectionForm', 'ExtendAction', 'Prolongar una noc&he'),
  (2, 'RoomSearchCenterSectionForm', 'ShortenAction', 'Acortar una noche (&x)'),
  (2, 'RoomSearchCenterSectionForm', 'MoveAction', 'Ca&mbiar de habitación...'),
  (2, 'RoomSearchCenterSectionForm', 'StayChangeQuestion', '¿Cambiar la reserva %1?

Total %2 → %3.'),
  (2, 'RoomSearchCenterSectionForm', 'NoRoomFree', 'Ninguna otra habitación está libre esas noches.'),
  (2, 'RoomSearchCenterSectionForm', 'MoveRoomTitle', 'Cambiar de habitación'),
  (2, 'RoomSearchCenterSectionForm', 'MoveRoomLabel', 'Pasar las noches desde el %1 a la habitación:'),
  (2, 'CommonOptionFrame', 'lblNoShowFee', 'Cargo por no &presentarse'),
  (2, 'CommonOptionFrame', 'NoShowFeeEmpty', 'primera noche'),
  (2, 'CommonOptionFrame', 'NoShowFeeWrong', 'El cargo por no presentarse debe ser un importe como 80 o 95,50, o quedar vacío para cobrar la primera noche.'),
  (2, 'ReservationEditForm', 'CancelQuestion', '¿Cancelar la reserva %1? Sus noches liberan la habitación.'),
  (2, 'ReservationEditForm', 'NoShowQuestion', '¿Registrar la reserva %1 como no presentada? Sus noches liberan la habitación.'),
  (2, 'ReservationSectionForm', 'ExtendAction', 'Prolongar una &noche'),
  (2, 'ReservationSectionForm', 'ShortenAction', 'Ac&ortar una noche'),
  (2, 'ReservationSectionForm', 'MoveAction', 'Ca&mbiar de habitación...'),
  (2, 'ReservationSectionForm', 'MoveRoomTitle', 'Cambiar de habitación'),
  (2, 'ReservationSectionForm', 'MoveRoomLabel', 'Pasar las noches desde el %1 a la habitación:'),
  (2, 'ReservationSectionForm', 'NoRoomFree', 'Ninguna otra habitación está libre esas noches.'),
  (2, 'ReservationSectionForm', 'StayChangeQuestion', '¿Cambiar la reserva %1?

Total %2 → %3.');
