-- Front desk: the questions that guard the clerk's work in the reservation list, the
-- room chart and the reservation editor.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationSectionForm', 'CheckOutBalance', 'La reserva %1 aún tiene un saldo de %2. ¿Registrar la salida del huésped de todos modos?'),
  (2, 'ReservationSectionForm', 'ReservationDeleteNamed', '¿Seguro que desea eliminar la reserva %1?'),
  (2, 'ReservationSectionForm', 'StayDates', 'del %1 al %2'),
  (2, 'ReservationEditForm', 'DiscardChanges', 'Esta reserva tiene cambios sin guardar. ¿Cerrarla y perderlos?');
