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
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'PDFConfirmForm', 'Caption', 'Factura/Recibo'),
  (2, 'PDFConfirmForm', 'lblMessage', 'Se ha generado el documento (%1). Para leerlo o imprimirlo ahora, pulse [Abrir archivo]; [Abrir carpeta] muestra su carpeta. Si no tiene un lector de PDF, puede descargar uno gratuito en esta dirección: '),
  (2, 'PDFConfirmForm', 'Invoice', 'factura'),
  (2, 'PDFConfirmForm', 'Receipt', 'recibo'),
  (2, 'PDFConfirmForm', 'btnOpenFile', '&Abrir archivo'),
  (2, 'PDFConfirmForm', 'btnOpenFolder', 'Abrir &carpeta'),
  (2, 'PDFConfirmForm', 'btnPrint', '&Imprimir...'),
  (2, 'PDFConfirmForm', 'btnClose', 'C&errar'),
  (2, 'OptionForm', 'Caption', 'Configuración'),
  (2, 'OptionForm', 'btnOK', '&Aceptar'),
  (2, 'OptionForm', 'btnCancel', '&Cancelar');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'SetupRoomTypes', 'Este hotel aún no tiene tipos de habitación. Añádalos primero (%1), luego póngales precio (%2) y añada las habitaciones (%3).'),
  (2, 'MainForm', 'SetupRoomRates', 'Los tipos de habitación aún no tienen tarifas: póngales precio primero (%1).'),
  (2, 'MainForm', 'SetupRooms', 'Este hotel aún no tiene habitaciones: añádalas primero (%1).');
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'DailyOccupancyReportSectionForm', 'CheckInMark', 'Llegada'),
  (2, 'DailyOccupancyReportSectionForm', 'CheckOutMark', 'Salida');
