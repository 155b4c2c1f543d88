-- Room search centre (the room chart).
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'RoomSearchCenterSectionForm', 'grpGroups', 'Búsqueda de habitaciones'),
  (2, 'RoomSearchCenterSectionForm', 'lblPeriod', '&Periodo'),
  (2, 'RoomSearchCenterSectionForm', 'lblFrom', '&Desde'),
  (2, 'RoomSearchCenterSectionForm', 'lblTo', '&Hasta'),
  (2, 'RoomSearchCenterSectionForm', 'lblGuest', 'H&uésped'),
  (2, 'RoomSearchCenterSectionForm', 'SearchAction', 'Buscar(F5)'),
  (2, 'RoomSearchCenterSectionForm', 'DataPage', 'Datos'),
  (2, 'RoomSearchCenterSectionForm', 'colRoom', 'Habitación/Cama'),
  (2, 'RoomSearchCenterSectionForm', 'ReservationAction', '&Nueva reserva'),
  (2, 'RoomSearchCenterSectionForm', 'ReservationEditAction', '&Editar la reserva'),
  (2, 'RoomSearchCenterSectionForm', 'RoomEditAction', 'E&ditar la habitación'),
  (2, 'RoomSearchCenterSectionForm', 'PrintInvoiceAction', 'Imprimir &factura'),
  (2, 'RoomSearchCenterSectionForm', 'PrintReceiptAction', 'Imprimir &recibo'),
  (2, 'RoomSearchCenterSectionForm', 'CheckInAction', 'Re&gistrar entrada'),
  (2, 'RoomSearchCenterSectionForm', 'CheckOutAction', 'Registrar &salida'),
  (2, 'RoomSearchCenterSectionForm', 'ReservationNotFound', 'No se pudo cargar esta reserva. El cuadro se vuelve a leer.'),
  (2, 'RoomSearchCenterSectionForm', 'RoomNotFound', 'No se pudo cargar esta habitación. El cuadro se vuelve a leer.');
