-- The buttons of the plain message and question dialogs.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'InfoDialogForm', 'btnClose', '&Cerrar'),
  (2, 'ConfirmDialogForm', 'btnOK', '&Aceptar'),
  (2, 'ConfirmDialogForm', 'btnCancel', '&Cancelar');
