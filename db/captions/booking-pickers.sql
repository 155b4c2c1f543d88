-- Room picker, service-line and payment dialogs, service and guest pickers.

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'RoomSelectForm', 'Caption', 'Seleccionar una habitación'),
  (2, 'RoomSelectForm', 'grpOption', 'Búsqueda'),
  (2, 'RoomSelectForm', 'lblCheckIn', '&Entrada'),
  (2, 'RoomSelectForm', 'lblCheckOut', '&Salida'),
  (2, 'RoomSelectForm', 'lblAdultNum', 'A&dultos'),
  (2, 'RoomSelectForm', 'lblChildNum', '&Niños'),
  (2, 'RoomSelectForm', 'lblInfantNum', '&Bebés'),
  (2, 'RoomSelectForm', 'btnOK', '&Aceptar'),
  (2, 'RoomSelectForm', 'btnCancel', '&Cancelar'),
  (2, 'RoomSelectForm', 'btnReset', '&Restablecer'),
  (2, 'RoomSelectForm', 'colRoomName', 'Habitación'),
  (2, 'RoomSelectForm', 'colRoomType', 'Tipo'),
  (2, 'RoomSelectForm', 'colBedType', 'Camas'),
  (2, 'RoomSelectForm', 'colRoomRate', 'Tarifa'),
  (2, 'RoomSelectForm', 'RoomSelectTotal', 'registro(s)');

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationServiceEditForm', 'ServiceAdd', 'Añadir servicio'),
  (2, 'ReservationServiceEditForm', 'ServiceEdit', 'Modificar servicio'),
  (2, 'ReservationServiceEditForm', 'lblServiceName', 'Nombre *'),
  (2, 'ReservationServiceEditForm', 'lblServiceCode', 'Código'),
  (2, 'ReservationServiceEditForm', 'lblServiceType', 'Tipo'),
  (2, 'ReservationServiceEditForm', 'lblRate', 'Precio'),
  (2, 'ReservationServiceEditForm', 'lblQuantity', 'Cantidad'),
  (2, 'ReservationServiceEditForm', 'lblSubtotal', 'Importe'),
  (2, 'ReservationServiceEditForm', 'btnOK', '&Aceptar'),
  (2, 'ReservationServiceEditForm', 'btnCancel', '&Cancelar');

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ServiceSelectForm', 'Caption', 'Seleccionar un servicio'),
  (2, 'ServiceSelectForm', 'lblName', '&Filtro'),
  (2, 'ServiceSelectForm', 'colName', 'Nombre'),
  (2, 'ServiceSelectForm', 'colCode', 'Código'),
  (2, 'ServiceSelectForm', 'colServiceType', 'Tipo de servicio'),
  (2, 'ServiceSelectForm', 'colRate', 'Precio'),
  (2, 'ServiceSelectForm', 'btnOK', '&Aceptar'),
  (2, 'ServiceSelectForm', 'btnCancel', '&Cancelar');

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationPaymentEditForm', 'AddCaption', 'Añadir pago'),
  (2, 'ReservationPaymentEditForm', 'EditCaption', 'Modificar pago'),
  (2, 'ReservationPaymentEditForm', 'grpPayType', 'Forma de pago'),
  (2, 'ReservationPaymentEditForm', 'edtCash', '&Efectivo'),
  (2, 'ReservationPaymentEditForm', 'edtCheque', 'C&heque'),
  (2, 'ReservationPaymentEditForm', 'edtCreditCard', '&Tarjeta de crédito'),
  (2, 'ReservationPaymentEditForm', 'edtPayPal', '&PayPal'),
  (2, 'ReservationPaymentEditForm', 'edtOther', '&Otra'),
  (2, 'ReservationPaymentEditForm', 'grpPayInfo', 'Datos del pago'),
  (2, 'ReservationPaymentEditForm', 'lblTotal', '&Importe *'),
  (2, 'ReservationPaymentEditForm', 'lblPayTime', '&Fecha y hora'),
  (2, 'ReservationPaymentEditForm', 'grpPayDetails', 'Detalles del pago'),
  (2, 'ReservationPaymentEditForm', 'lblRefNo', '&Referencia'),
  (2, 'ReservationPaymentEditForm', 'grpCreditCardInfo', 'Datos de la tarjeta'),
  (2, 'ReservationPaymentEditForm', 'lblCreditCardType', 'Tipo de tarjeta'),
  (2, 'ReservationPaymentEditForm', 'lblCreditCardNo', 'Nº de tarjeta'),
  (2, 'ReservationPaymentEditForm', 'lblExpireDate', 'Caducidad'),
  (2, 'ReservationPaymentEditForm', 'lblNameOnCard', 'Titular'),
  (2, 'ReservationPaymentEditForm', 'btnOK', '&Aceptar'),
  (2, 'ReservationPaymentEditForm', 'btnCancel', '&Cancelar');

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'GuestSelectForm', 'Caption', 'Seleccionar un huésped'),
  (2, 'GuestSelectForm', 'grpOption', 'Búsqueda'),
  (2, 'GuestSelectForm', 'lblName', '&Nombre'),
  (2, 'GuestSelectForm', 'lblEmail', 'Corre&o'),
  (2, 'GuestSelectForm', 'lblPhone', '&Teléfono'),
  (2, 'GuestSelectForm', 'colName', 'Nombre'),
  (2, 'GuestSelectForm', 'colGender', 'Sexo'),
  (2, 'GuestSelectForm', 'colCode', 'Código'),
  (2, 'GuestSelectForm', 'colEmail', 'Correo'),
  (2, 'GuestSelectForm', 'colDear', 'Tratamiento'),
  (2, 'GuestSelectForm', 'colPhone1', 'Teléfono 1'),
  (2, 'GuestSelectForm', 'colPhone2', 'Teléfono 2'),
  (2, 'GuestSelectForm', 'colIdentifier', 'Documento'),
  (2, 'GuestSelectForm', 'colGuestType', 'Tipo de huésped'),
  (2, 'GuestSelectForm', 'btnOK', '&Aceptar'),
  (2, 'GuestSelectForm', 'btnCancel', '&Cancelar'),
  (2, 'GuestSelectForm', 'btnReset', '&Restablecer'),
  (2, 'GuestSelectForm', 'btnAdd', 'Aña&dir...'),
  (2, 'GuestSelectForm', 'btnEdit', '&Editar...');
