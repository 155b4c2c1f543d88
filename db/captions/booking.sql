-- Booking end to end: messages shared by the list screens.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Common', 'RecordNotDeleted', 'No se ha podido eliminar el registro; inténtelo de nuevo.');
