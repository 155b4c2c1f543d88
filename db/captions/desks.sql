-- Several desks on one hotel: what a desk says when another one got there first.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationEditForm', 'ReservationRoomTaken', 'La habitación %1 se reservó para la noche del %2 en otro puesto. No se ha guardado nada: elija otra habitación u otras fechas.'),
  (2, 'ReservationEditForm', 'ReservationChanged', 'Esta reserva se cambió en otro puesto después de abrirla. No se ha guardado nada: ciérrela y vuelva a abrirla.'),
  (2, 'ReservationSectionForm', 'StatusChanged', 'Esta reserva se cambió en otro puesto: ahora su estado es %1. No se ha hecho nada; la lista se muestra de nuevo.'),
  (2, 'ReservationSectionForm', 'ReservationGone', 'Esta reserva se eliminó en otro puesto. La lista se muestra de nuevo.'),
  (2, 'RoomSearchCenterSectionForm', 'StatusChanged', 'Esta reserva se cambió en otro puesto: ahora su estado es %1. No se ha hecho nada; el cuadro se muestra de nuevo.'),
  (2, 'RoomSearchCenterSectionForm', 'ReservationGone', 'Esta reserva se eliminó en otro puesto. El cuadro se muestra de nuevo.');
