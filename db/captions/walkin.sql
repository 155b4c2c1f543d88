-- Walk-in shortcuts: the default tax ratio setting and the guest picker's add path.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'CommonOptionFrame', 'grpDefaultTax', 'Reservas nuevas'),
  (2, 'CommonOptionFrame', 'lblDefaultTax', '&Impuesto predeterminado');
