-- A morning at the desk: the user guide, and the words the screens showed in English.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'GuideMissing', 'La guía de uso no está instalada. Vuelva a instalar el paquete velmora.'),
  (2, 'MainForm', 'GuideNotOpened', 'No se ha podido abrir la guía de uso. Ábrala en un navegador: %1');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationStatus', 'New', 'Nueva'),
  (2, 'ReservationStatus', 'Modify', 'Modificada'),
  (2, 'ReservationStatus', 'CheckIn', 'Alojado'),
  (2, 'ReservationStatus', 'CheckOut', 'Salida'),
  (2, 'ReservationStatus', 'Cancel', 'Cancelada'),
  (2, 'ReservationStatus', 'NoShow', 'No presentado'),
  (2, 'ReservationStatus', 'Confirmed', 'Confirmada'),
  (2, 'DailySaleReportSectionForm', 'Occupancy', 'Ocupación'),
  (2, 'DailySaleReportSectionForm', 'Vacancy', 'Disponibilidad'),
  (2, 'MonthlySaleReportSectionForm', 'Occupancy', 'Ocupación'),
  (2, 'MonthlySaleReportSectionForm', 'Vacancy', 'Disponibilidad'),
  (2, 'MainForm', 'Caption', 'Corvane - Sistema de gestión hotelera'),
  (2, 'MainForm', 'RefreshAction', 'Actualizar');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationPaymentEditForm', 'DiscardChanges', 'Este pago tiene cambios sin guardar. ¿Cerrarlo y perderlos?'),
  (2, 'GuestEditForm', 'DiscardChanges', 'Este huésped tiene cambios sin guardar. ¿Cerrarlo y perderlos?');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationEditForm', 'CheckOutBeforeCheckIn', 'La fecha de salida debe ser posterior a la de llegada.');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationSectionForm', 'CheckInNotToday', 'La reserva %1 llega el %2, no hoy. ¿Registrar la entrada del huésped de todos modos?'),
  (2, 'ReservationSectionForm', 'CheckInRoomTaken', 'La habitación %1 sigue ocupada por %2, que no ha salido. ¿Registrar la entrada del huésped de todos modos?');
