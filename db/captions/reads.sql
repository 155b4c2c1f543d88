-- What could not be read is said as such: a reservation whose lines cannot be read is
-- not opened, a name check that cannot be read stops the save, a cut text is told.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationEditForm', 'ReservationNotRead', 'No se pudo leer la reserva, así que no se abre para editarla. No se ha cambiado nada; vuelva a intentarlo.'),
  (2, 'RoomSearchCenterSectionForm', 'ServicesNotRead', 'No se pudieron leer los servicios de la reserva, así que no se hace ningún documento. Vuelva a intentarlo.'),
  (2, 'TaxRatioForm', 'TaxNotDeleted', 'No se pudo eliminar el tipo de impuesto; se conserva.'),
  (2, 'MainForm', 'CaptionsNotRead', 'No se pudieron leer los textos del idioma elegido; las pantallas muestran los ingleses.'),
  (2, 'ReservationSectionForm', 'CheckInNotChecked', 'No se pudo comprobar si la habitación sigue ocupada, así que no se ha registrado la entrada del huésped. Vuelva a intentarlo.'),
  (2, 'Failure', 'ChoicesNotRead', 'No se pudo leer de la base de datos parte de lo que muestra esta ventana, así que una lista puede estar vacía o incompleta. Cierre la ventana y vuelva a abrirla.'),
  (2, 'Failure', 'NameNotChecked', 'No se pudo comprobar si el nombre ya está en uso, así que no se ha guardado nada. Vuelva a intentarlo.'),
  (2, 'Failure', 'TextCut', 'Este campo admite como mucho %1 caracteres: el texto se ha cortado después de los primeros %1. Revise su final.');
