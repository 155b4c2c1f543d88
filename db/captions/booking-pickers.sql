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
  (2, 'RoomSelectForm', 'colRoomRate', 'Tarifa'),
  (2, 'RoomSelectForm', 'RoomSelectTotal', 'Registro(s)');
