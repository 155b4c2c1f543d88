-- A morning at the desk: the user guide, and the words the screens showed in English.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'GuideMissing', 'La guía de uso no está instalada. Vuelva a instalar el paquete velmora.'),
  (2, 'MainForm', 'GuideNotOpened', 'No se ha podido abrir la guía de uso. Ábrala en un navegador: %1');
